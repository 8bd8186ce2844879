/*
 * Maps page names to indexes and hands each accepted selection to the owner, then to the callback.
 * Selection by name goes through the index path, so both share one bounds check.
 */
#include "ui/objects/Controller.h"

#include "ui/objects/Component.h"

namespace ui {

Controller::Controller(Component* owner, int index, std::string name,
                       std::vector<std::string> pages)
    : _owner(owner), _index(index), _name(std::move(name)), _pages(std::move(pages)) {}

const std::string& Controller::getPageName(int index) const {
    static const std::string none;
    // With no pages, index 0 is out of range too and yields the empty string.
    return index >= 0 && index < getPageCount() ? _pages[index] : none;
}

int Controller::getPageIndexByName(const std::string& page) const {
    for (int i = 0; i < getPageCount(); ++i) {
        if (_pages[i] == page) return i;
    }
    return -1;
}

void Controller::setSelectedIndex(int index) {
    if (index < 0 || index >= getPageCount()) return;
    _selected = index;
    _owner->applyController(this);
    if (_onChanged) _onChanged(this);
}

void Controller::setSelectedPage(const std::string& page) {
    // An unknown name becomes -1, which setSelectedIndex drops, so the current page stays.
    setSelectedIndex(getPageIndexByName(page));
}

}  // namespace ui
