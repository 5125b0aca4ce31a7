// The bytes at the position read as every type at full precision, in one
// byte order: the values line beside the dump.
#pragma once

enum PositionValueKind {
  kValueS16,
  kValueU16,
  kValueS32,
  kValueU32,
  kValueF32,
  kValueF64,
  kValueId,
  kPositionValueKinds
};

// The labels the panel and the command's fact lines share, so that a
// script reads the one as the other.
extern const char* const positionValueLabels[kPositionValueKinds];

// Room for the longest text, "-2.2250738585072014e-308", and its terminator.
constexpr int kPositionValueSize = 32;

struct PositionValues {
  char text[kPositionValueKinds][kPositionValueSize];
};

// Reads the first bytes of `available` (those at the position, in file
// order) in the given ByteOrder. A type that needs more bytes than remain
// gets an empty text.
void formatPositionValues(const unsigned char* bytes, int available, int byteOrder,
                          PositionValues* values);

// Writes "label value" for every type that has a value, separated by
// blanks, and terminates it; returns the length. size must hold the
// longest line, kPositionValuesLineSize.
constexpr int kPositionValuesLineSize = kPositionValueKinds * (kPositionValueSize + 5);
int joinPositionValues(const PositionValues& values, char* out);

// An ID or a name as text: bytes from '!' to '~' as themselves, every other
// byte as \xHH, so a blank or a NUL in an ID can be seen and told apart; a
// backslash and a double quote take a backslash before them, so that text
// between quotes, or a \xHH, reads one way only. out holds 4 x count + 1
// characters; returns the length.
int writeIdText(const unsigned char* id, int count, char* out);
