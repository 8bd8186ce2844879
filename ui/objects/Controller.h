// A named switch of a component with a list of pages. Selecting a page makes the component
// apply what its package says that page shows: visibility, positions and looks of children.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ui {

class Component;

class Controller {
  public:
    Controller(Component* owner, int index, std::string name, std::vector<std::string> pages);
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    const std::string& getName() const { return _name; }
    int getPageCount() const { return static_cast<int>(_pages.size()); }
    const std::string& getPageName(int index) const;
    int getPageIndexByName(const std::string& page) const;  // -1 when there is none

    // An index outside the pages is ignored. Selecting the selected page again re-applies it.
    void setSelectedIndex(int index);
    int getSelectedIndex() const { return _selected; }
    void setSelectedPage(const std::string& page);
    const std::string& getSelectedPage() const { return getPageName(_selected); }

    // Called after each change of page.
    void setOnChanged(std::function<void(Controller*)> callback) {
        _onChanged = std::move(callback);
    }
    int getIndex() const { return _index; }

  private:
    Component* _owner;
    int _index;  // in the owner's controllers, as in its definition
    std::string _name;
    std::vector<std::string> _pages;
    int _selected = 0;
    std::function<void(Controller*)> _onChanged;
};

}  // namespace ui
