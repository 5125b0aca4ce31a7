// Chunked files built from bytes, for the unit tests and the acceptance tests alike.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace chunk_fixtures {

using namespace std::string_literals;

inline std::string bigEndian(uint32_t value, int bytes) {
  std::string text;
  for (int i = bytes - 1; i >= 0; --i) text += static_cast<char>(value >> (8 * i));
  return text;
}

inline std::string littleEndian(uint32_t value, int bytes) {
  std::string text;
  for (int i = 0; i < bytes; ++i) text += static_cast<char>(value >> (8 * i));
  return text;
}

inline std::string padToEven(const std::string& data) {
  return data.size() % 2 ? data + '\0' : data;
}

// An IFF chunk: ID, big-endian 4-byte size, data, pad byte.
inline std::string iff(const std::string& id, const std::string& data) {
  return id + bigEndian(static_cast<uint32_t>(data.size()), 4) + padToEven(data);
}

// A LightWave sub-chunk: ID, big-endian 2-byte size, data, pad byte.
inline std::string sub(const std::string& id, const std::string& data) {
  return id + bigEndian(static_cast<uint32_t>(data.size()), 2) + padToEven(data);
}

// A RIFF chunk: ID, little-endian 4-byte size, data, pad byte.
inline std::string riff(const std::string& id, const std::string& data) {
  return id + littleEndian(static_cast<uint32_t>(data.size()), 4) + padToEven(data);
}

// A NUL-terminated name padded to even length, as LightWave writes its strings.
inline std::string name(const std::string& text) { return padToEven(text + '\0'); }

// A GLB file: the 12-byte header with the whole file's length, then chunks.
inline std::string glb(const std::string& chunks) {
  return "glTF" + littleEndian(2, 4) + littleEndian(static_cast<uint32_t>(12 + chunks.size()), 4) +
         chunks;
}

inline std::string glbChunk(const std::string& type, const std::string& data) {
  return littleEndian(static_cast<uint32_t>(data.size()), 4) + type + data;
}

// The LightWave object of the tests: every kind of container, odd sizes
// among the leaves (TAGS, POLS, ENVL's KEY) and names padded to even length.
inline std::string lwo2Object() {
  const std::string imap =
      sub("IMAP", name("\x80") + sub("CHAN", "COLR") + sub("ENAB", bigEndian(1, 2)));
  const std::string tmap =
      sub("TMAP", sub("CNTR", std::string(14, '\0')) + sub("SIZE", std::string(14, '\1')));
  const std::string surf =
      iff("SURF", name("Default") + name("") + sub("COLR", std::string(14, '\2')) +
                      sub("DIFF", std::string(6, '\3')) + sub("BLOK", imap + tmap));
  return iff("FORM", "LWO2" + iff("TAGS", "Default\0Glass"s) + iff("LAYR", std::string(18, '\0')) +
                         iff("PNTS", std::string(36, '\4')) + iff("BBOX", std::string(24, '\5')) +
                         iff("POLS", "FACE" + std::string(9, '\6')) +
                         iff("PTAG", "SURF" + std::string(4, '\0')) +
                         iff("CLIP", bigEndian(1, 4) + sub("STIL", name("images/wood.png"))) +
                         iff("ENVL", bigEndian(2, 2) + sub("TYPE", bigEndian(0x0400, 2)) +
                                         sub("KEY ", std::string(7, '\0'))) +
                         surf);
}

// A float's bytes as LightWave writes them: big-endian.
inline std::string floatBytes(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bigEndian(bits, 4);
}

// An LWO3 object as LightWave writes its surfaces: a FORM SURF whose name
// is in a chunk with a blank ID, holding a FORM of nodes that holds FORMs.
inline std::string lwo3Object() {
  const std::string nodes = iff("FORM", "NODS" + iff("FORM", "NROT" + iff("    ", name("Root")) +
                                                                 iff("VERS", bigEndian(1, 4))));
  const std::string surf = iff("FORM", "SURF" + iff("    ", name("Skin") + name("")) +
                                           iff("COLR", floatBytes(0.5f) + floatBytes(0.25f) +
                                                           floatBytes(1) + bigEndian(0, 2)) +
                                           nodes);
  return iff("FORM", "LWO3" + iff("TAGS", name("Skin")) +
                         iff("PNTS", floatBytes(1) + floatBytes(2) + floatBytes(3)) + surf);
}

}  // namespace chunk_fixtures
