#include "state/file_name.h"

#if defined(_WIN32)
#include <windows.h>

#include <cwchar>
#include <initializer_list>
#endif

// The length of the UTF-8 sequence that starts at `at`, or 0 when it is not
// one: overlong forms, surrogates and values past U+10FFFF are refused, as
// the system's own strict conversion would.
static int utf8SequenceLength(const unsigned char* at) {
  const unsigned char lead = at[0];
  int length;
  unsigned char least = 0x80, most = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) least = 0xA0;
    if (lead == 0xED) most = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) least = 0x90;
    if (lead == 0xF4) most = 0x8F;
  } else {
    return 0;
  }
  if (at[1] < least || at[1] > most) return 0;
  for (int i = 2; i < length; ++i)
    if (at[i] < 0x80 || at[i] > 0xBF) return 0;
  return length;
}

bool readsAsUtf8(const char* name) {
  bool nonAscii = false;
  for (auto* at = reinterpret_cast<const unsigned char*>(name); *at;) {
    if (*at < 0x80) {
      ++at;
      continue;
    }
    // A terminator inside a sequence fails the continuation test above.
    const int length = utf8SequenceLength(at);
    if (length == 0) return false;
    nonAscii = true;
    at += length;
  }
  return nonAscii;
}

#if defined(_WIN32)

// Strict: a sequence the code page does not hold fails instead of becoming
// the code page's placeholder character.
static bool decodeName(const char* name, UINT codePage, wchar_t* wide, int length) {
  return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, name, -1, wide, length) > 0;
}

bool readWideName(const char* name, unsigned codePage, wchar_t* wide, wchar_t* other, int length) {
  other[0] = L'\0';
  if (!readsAsUtf8(name)) return decodeName(name, codePage, wide, length);
  if (!decodeName(name, CP_UTF8, wide, length)) return false;
  if (!decodeName(name, codePage, other, length)) {
    other[0] = L'\0';
    // A second reading that was only too long is still a second reading.
    return GetLastError() != ERROR_INSUFFICIENT_BUFFER;
  }
  if (std::wcscmp(wide, other) == 0) other[0] = L'\0';
  return true;
}

static bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

static bool hasDrive(const wchar_t* name) {
  return ((name[0] >= L'A' && name[0] <= L'Z') || (name[0] >= L'a' && name[0] <= L'z')) &&
         name[1] == L':';
}

// "\\.\" or "\\?\" with either slash; `mark` tells which.
static bool startsWithPrefix(const wchar_t* name, wchar_t mark) {
  return isSeparator(name[0]) && isSeparator(name[1]) && name[2] == mark && isSeparator(name[3]);
}

// "C:NUL" names NUL in the drive's current folder, as "C:\NUL" does in its root.
static const wchar_t* lastPart(const wchar_t* name) {
  const wchar_t* part = hasDrive(name) ? name + 2 : name;
  for (const wchar_t* at = part; *at; ++at)
    if (isSeparator(*at)) part = at + 1;
  return part;
}

// The system looks only at what comes before the first dot or colon, and
// drops the spaces that end it.
static int deviceStemLength(const wchar_t* part) {
  int length = 0;
  while (part[length] && part[length] != L'.' && part[length] != L':') ++length;
  while (length > 0 && part[length - 1] == L' ') --length;
  return length;
}

static bool startsWithWord(const wchar_t* text, const wchar_t* word) {
  for (; *word; ++text, ++word) {
    const wchar_t upper = *text >= L'a' && *text <= L'z' ? *text - L'a' + L'A' : *text;
    if (upper != *word) return false;
  }
  return true;
}

static bool isPortDigit(wchar_t c) {
  return (c >= L'1' && c <= L'9') || c == L'\u00B9' || c == L'\u00B2' || c == L'\u00B3';
}

bool namesDevice(const wchar_t* name) {
  if (startsWithPrefix(name, L'.')) return true;
  const wchar_t* part = lastPart(name);
  const int stem = deviceStemLength(part);
  for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL"})
    if (stem == 3 && startsWithWord(part, device)) return true;
  for (const wchar_t* port : {L"COM", L"LPT"})
    if (stem == 4 && startsWithWord(part, port) && isPortDigit(part[3])) return true;
  return false;
}

bool namesAlternateStream(const wchar_t* name) {
  const wchar_t* path = startsWithPrefix(name, L'?') ? name + 4 : name;
  if (hasDrive(path)) path += 2;
  return std::wcschr(path, L':') != nullptr;
}

// Anything but a plain "not there" counts as there: a name whose meaning
// cannot be told is refused, not guessed at.
static bool nameIsTaken(const wchar_t* name) {
  if (GetFileAttributesW(name) != INVALID_FILE_ATTRIBUTES) return true;
  const DWORD error = GetLastError();
  return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND &&
         error != ERROR_INVALID_NAME;
}

bool toWideName(const char* name, wchar_t* wide, int length) {
  wchar_t other[kNameLength];
  if (!readWideName(name, GetACP(), wide, other, length)) return false;
  if (other[0] != L'\0' && nameIsTaken(other)) return false;
  return !namesDevice(wide);
}

#endif
