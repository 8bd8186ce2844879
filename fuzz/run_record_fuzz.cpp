// The record/replay reader (desktop::parseRecord): a refused record names the file; an
// accepted one written out again (formatRecord) reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "desktop/tools/RunRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::text(data, size);
    desktop::RunRecord record;
    std::string error;
    if (!desktop::parseRecord("fuzz.rec", text, record, error)) {
        fuzz::check(error.rfind("fuzz.rec:", 0) == 0, "a refusal names the file");
        return 0;
    }
    desktop::RunRecord again;
    std::string againError;
    fuzz::check(desktop::parseRecord("again.rec", desktop::formatRecord(record), again, againError),
                "a record written out reads back");
    fuzz::check(again.options == record.options, "the options read back the same");
    fuzz::check(again.inputs == record.inputs, "the inputs read back the same");
    fuzz::check(again.endFrame == record.endFrame, "the end frame reads back the same");
    return 0;
}
