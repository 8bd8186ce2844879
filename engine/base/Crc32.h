// The CRC-32 of PNG chunks and zip/gzip members (polynomial 0xEDB88320, reflected, initial and
// final value 0xFFFFFFFF). Ours rather than zlib's, so the engine needs no zlib: the browser
// build's FreeType carries its own copy of zlib's CRC, and two copies cannot be linked.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// The CRC of `size` bytes at `data`; `crc` continues an earlier CRC (0 starts a new one).
uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0);

}  // namespace engine
