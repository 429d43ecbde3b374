#pragma once

#include <cstdint>

namespace telk {

// Big-endian (XDR) integers from bytes, whatever this machine's order.
inline uint32_t BigEndian32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
inline uint64_t BigEndian64(const unsigned char* p) {
  return (uint64_t{BigEndian32(p)} << 32) | BigEndian32(p + 4);
}

}  // namespace telk
