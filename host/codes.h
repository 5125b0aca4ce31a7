// Colour and key codes of the host that the viewer uses.
#pragma once

// Colours of the host palette, named by what the viewer paints with them.
constexpr int kColourValuesBackground = 0x102A;
constexpr int kColourPrintableText = 0x102B;
constexpr int kColourOffsetsText = 0x102C;
constexpr int kColourValuesText = 0x102E;
constexpr int kColourOffsetsBackground = 0x1030;
constexpr int kColourPrintableBackground = 0x1038;

// Navigation keys; several have a second code on the host's keypad.
constexpr int kKeyLeft = 0x1010;
constexpr int kKeyRight = 0x1011;
constexpr int kKeyUp = 0x1012;
constexpr int kKeyDown = 0x1013;
constexpr int kKeyPageUp = 0x1049;
constexpr int kKeyPageUpAlt = 0x1091;
constexpr int kKeyPageDown = 0x1043;
constexpr int kKeyPageDownAlt = 0x1092;
constexpr int kKeyHome = 0x1047;
constexpr int kKeyHomeAlt = 0x108F;
constexpr int kKeyEnd = 0x1041;
constexpr int kKeyEndAlt = 0x1090;
