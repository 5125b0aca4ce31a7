// The host's panel services: panels, controls, the shared value and
// descriptor records, and the callbacks the host calls back into.
#pragma once

#include "host/module.h"

struct LWPanel;

// Every host value passes through one of these records; each begins with its
// type word so the host can tell them apart.
struct LWValueInt {
  int type;
  int value;
  void* pointer;  // callbacks and user data travel here
};

struct LWValueString {
  int type;
  char* buffer;
  int bufferLength;
};

union LWValue {
  int type;
  LWValueInt asInt;
  LWValueString asString;
};

constexpr int kValueString = 1;
constexpr int kValueInt = 2;

// Control descriptors: one small record per kind, each beginning with the
// kind code, so the layout is the same on 32- and 64-bit hosts.
struct LWPanStringDesc {
  int kind;
  int width;
};

struct LWPanChoiceDesc {
  int kind;
  const char* const* items;
  int width;
};

struct LWPanTextDesc {
  int kind;
  const char* const* lines;
};

struct LWPanRangeDesc {
  int kind;
  int width;
  int minimum;
  int maximum;
};

struct LWPanAreaDesc {
  int kind;
  int width;
  int height;
};

union LWPanControlDesc {
  int kind;
  LWPanStringDesc string;
  LWPanChoiceDesc choice;
  LWPanTextDesc text;
  LWPanRangeDesc range;
  LWPanAreaDesc area;
};

constexpr int kDescString = 1;
constexpr int kDescBool = 8;
constexpr int kDescChoice = 9;
constexpr int kDescText = 12;
constexpr int kDescRange = 15;
constexpr int kDescArea = 19;

// A control handle points at this table; the host keeps its own data behind it.
struct LWControl {
  void (*draw)(LWControl* control, int drawMode);
  void (*get)(LWControl* control, int attribute, LWValue* value);
  void (*set)(LWControl* control, int attribute, LWValue* value);
};

constexpr int kDrawModeFull = 3;

constexpr int kAttrX = 0;
constexpr int kAttrY = 1;
constexpr int kAttrWidth = 2;
constexpr int kAttrHeight = 3;
constexpr int kAttrValue = 4;
constexpr int kAttrHotX = 5;
constexpr int kAttrHotY = 6;
constexpr int kAttrLabelWidth = 9;
constexpr int kAttrDrawCallback = 13;
constexpr int kAttrEventCallback = 14;
constexpr int kAttrUserData = 16;

constexpr int kPanelHeight = 3;
constexpr int kPanelHook = 9;
constexpr int kPanelKeyHandler = 13;

constexpr int kOpenBlocking = 1;
constexpr int kOpenWithCancel = 2;

using ControlEventFunc = void(LWControl* control, void* userData);
using ControlDrawFunc = void(LWControl* control, void* userData, int drawMode);
using PanelKeyFunc = void(LWPanel* panel, void* userData, int key);
using PanelHookFunc = void(LWPanel* panel, void* userData);

struct LWDrawFuncs {
  void* unused1;
  void* unused2;
  void* unused3;
  void (*drawBox)(LWPanel* panel, int colour, int x, int y, int width, int height);
};

// Entries keep the host's numbering; unused ones are placeholders.
struct LWPanelFuncs {
  LWPanel* (*create)(const char* title, void* reserved);
  void (*destroy)(LWPanel* panel);
  int (*open)(LWPanel* panel, int flags);
  void* unused4;
  void* unused5;
  void* unused6;
  void* unused7;
  void (*set)(LWPanel* panel, int attribute, void* value);
  LWControl* (*addControl)(LWPanel* panel, const char* kindName, LWPanControlDesc* desc,
                           const char* label);
  void* unused10;
  LWDrawFuncs* drawFuncs;
  void* unused12;
  GlobalFunc* globalFun;
};
