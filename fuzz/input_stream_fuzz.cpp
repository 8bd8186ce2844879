// The effect file's primitive reader: a run of reads chosen by the input over the rest of the
// input. No read leaves the data, the cursor and the remaining bytes always add up to the size,
// a failing read leaves the cursor where it was, the failure is sticky and reset() clears it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "game/particle/InputStream.h"

namespace {

// One read chosen by `op`; its argument (a length, a move) comes from the op byte too.
void step(InputStream& in, uint8_t op) {
    switch (op % 24) {
        case 0:
            in.ReadInt64();
            break;
        case 1:
            in.ReadInt32();
            break;
        case 2:
            in.ReadInt16();
            break;
        case 3:
            in.ReadJInt64();
            break;
        case 4:
            in.ReadJInt32();
            break;
        case 5:
            in.ReadJUInt32();
            break;
        case 6:
            in.ReadJInt16();
            break;
        case 7:
            in.ReadJUInt16();
            break;
        case 8:
            in.ReadInt8();
            break;
        case 9:
            in.ReadUInt8();
            break;
        case 10:
            in.ReadBool();
            break;
        case 11:
            in.ReadJFloat();
            break;
        case 12: {
            std::vector<int8_t> out(op / 24);
            in.ReadInt8Array(out);
            break;
        }
        case 13: {
            std::vector<uint8_t> out(op / 24);
            in.ReadUInt8Array(out);
            break;
        }
        case 14:
            in.ReadArray1Int16();
            break;
        case 15:
            in.ReadArray1Int32();
            break;
        case 16:
            in.ReadArray2Int16();
            break;
        case 17:
            in.ReadArray2Int32();
            break;
        case 18:
            in.ReadStringUTF8();
            break;
        case 19:
            in.ReadEncryptStringUTF8();
            break;
        case 20:
            in.Skip(static_cast<int>(op / 24) - 5);
            break;
        case 21: {
            uint8_t bytes[16];
            in.read(bytes, static_cast<int>(op / 24) - 1);
            break;
        }
        case 22:
            in.canHold(static_cast<int64_t>(op / 24) - 1, op / 48);
            break;
        default:
            in.reset();
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // First byte: how many op bytes follow (the rest is the stream) and which constructor.
    const size_t ops = std::min<size_t>(data[0] >> 1, size - 1);
    const uint8_t* program = data + 1;
    std::vector<uint8_t> stream(program + ops, data + size);
    const size_t length = stream.size();

    std::unique_ptr<InputStream> in;
    std::vector<uint8_t> borrowed = stream;
    if (data[0] & 1)
        in = std::make_unique<InputStream>(borrowed.data(), length);
    else
        in = std::make_unique<InputStream>(std::move(stream));

    for (size_t i = 0; i < ops; ++i) {
        const size_t before = in->tell();
        const bool failedBefore = in->hasFailed();
        step(*in, program[i]);
        fuzz::check(in->tell() + in->remaining() == length, "cursor and remaining add up");
        if (!failedBefore && in->hasFailed())
            fuzz::check(in->tell() == before, "a failing read leaves the cursor");
        if (failedBefore && program[i] % 24 != 23)
            fuzz::check(in->hasFailed(), "the failure flag is sticky");
        if (program[i] % 24 == 23)
            fuzz::check(in->tell() == 0 && !in->hasFailed(), "reset rewinds and clears");
    }
    return 0;
}
