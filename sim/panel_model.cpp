/*
 * Keeps the host's model of the panels and controls a module builds: creating them, getting and
 * setting their attributes, drawing them, and the lookups a test uses to find them again. The
 * module receives these functions through fillPanelFuncs and calls them with handles. Each entry
 * resolves its handle through livePanel or liveControl, logs the call and then acts on the Panel
 * or Control record. addControl copies the descriptor, sizes the control from its kind and stacks
 * it under the one before. Controls are painted by the host unless they are canvases, which the
 * module draws through its own callback. A destroyed panel keeps its record, so later calls
 * through its handles are recorded as faults.
 */
#include <algorithm>
#include <cstring>

#include "sim/host_tables.h"

namespace sim {

// Placement: the host stacks new controls down the left edge, one below the
// other. Text-field widths count in units of 5 pixels, and a label takes 5
// pixels a character plus a gap, so the viewer's three rows fit in the width
// its fixed slider position (x 484) allows.
constexpr int kMargin = 8;
constexpr int kSpacing = 2;
constexpr int kRowHeight = 20;
constexpr int kWidthUnit = 5;
constexpr int kLabelCharWidth = 5;
constexpr int kLabelGap = 6;
constexpr int kFieldPadding = 8;
constexpr int kCheckBoxWidth = 16;
constexpr int kSliderThickness = 20;
constexpr int kMiniSliderArrows = 12;
constexpr int kChoiceItemPadding = 14;
// The frame drawn on each side of a canvas; the canvas's active area starts inside it.
constexpr int kCanvasFrame = 1;

// An empty label takes no room, not even the gap; "Name" takes 4 * 5 + 6 = 26 pixels.
static int labelWidthFor(const std::string& label) {
  return label.empty() ? 0 : kLabelCharWidth * static_cast<int>(label.size()) + kLabelGap;
}

static int charsWidth(const std::string& text) {
  return kLabelCharWidth * static_cast<int>(text.size());
}

// A word the descriptor did not set reads as 0, so sizing never indexes past the vector.
static int word(const Control& control, size_t index) {
  return index < control.descriptorWords.size() ? control.descriptorWords[index] : 0;
}

// Size and active area from the kind and its descriptor words.
static void sizeControl(Control& control) {
  const std::string& kind = control.kindName;
  // By default the hot offset is the label's width, so the active area starts right after the
  // label.
  int label = control.labelWidth = labelWidthFor(control.label);
  control.hotOffsetX = label;
  control.height = kRowHeight;
  switch (control.kindCode) {
    case kDescString:
      // The width word counts characters of 5 pixels each: label "Name" with width 20 gives 26 +
      // 100 + 8 = 134.
      control.width = label + kWidthUnit * word(control, 0) + kFieldPadding;
      break;
    case kDescBool:
      control.labelWidth = control.hotOffsetX = 0;  // the label sits inside the button
      control.width = kCheckBoxWidth + charsWidth(control.label) + kFieldPadding;
      break;
    case kDescChoice:
      // A positive width word is the whole item area in pixels. Otherwise each item adds its text
      // width plus 14, so items "A" and "BC" with no label give 19 + 24 = 43.
      if (word(control, 0) > 0) {
        control.width = label + word(control, 0);
      } else {
        control.width = label;
        for (const std::string& item : control.items)
          control.width += charsWidth(item) + kChoiceItemPadding;
      }
      break;
    case kDescText: {
      int widest = 0;
      for (const std::string& line : control.items) widest = std::max(widest, charsWidth(line));
      control.width = label + widest + kFieldPadding;
      // One row per line, and at least one row even with no lines: three lines give a height of
      // 60.
      control.height = kRowHeight * std::max<int>(1, static_cast<int>(control.items.size()));
      break;
    }
    case kDescRange:
      // All sliders share kDescRange, so they are told apart by kind name; a vertical slider's
      // width word is its length and becomes its height.
      if (kind == "VSlideControl") {
        control.width = label + kSliderThickness;
        control.height = word(control, 0);
      } else if (kind == "MiniSliderControl") {
        // A mini slider's width word counts characters, as a text field's does, with room for the
        // arrows added.
        control.width = label + kWidthUnit * word(control, 0) + kFieldPadding + kMiniSliderArrows;
      } else {
        // Any other range kind takes its width word as pixels.
        control.width = label + word(control, 0);
      }
      break;
    case kDescArea:
      if (kind == "ButtonControl") {
        control.labelWidth = control.hotOffsetX = 0;
        // A button is at least as wide as its label text plus padding, and at least one row high.
        control.width = std::max(word(control, 0), charsWidth(control.label) + kFieldPadding);
        control.height = std::max(word(control, 1), kRowHeight);
      } else {
        // Any other area kind is a canvas. A 1-pixel frame surrounds the width and height words,
        // so 100 by 50 with no label becomes 102 by 52, with the active area at offset (1, 1).
        control.hotOffsetX = label + kCanvasFrame;
        control.hotOffsetY = kCanvasFrame;
        control.width = label + word(control, 0) + 2 * kCanvasFrame;
        control.height = word(control, 1) + 2 * kCanvasFrame;
      }
      break;
    default:
      // An unknown kind gets a fixed 100-pixel body after its label.
      control.width = label + 100;
      break;
  }
}

static void placeControl(Panel& panel, Control& control) {
  control.x = kMargin;
  control.y = kMargin;
  // addControl appends the control before placing it, so the previous control sits at size() - 2.
  // The first control goes at (8, 8); a second one under a first that is 20 high goes at y 8 + 20
  // + 2 = 30.
  if (panel.controls.size() > 1) {
    const Control& previous = *panel.controls[panel.controls.size() - 2];
    control.y = previous.y + previous.height + kSpacing;
  }
}

// Only the words the kind uses are read; the rest are leftovers of earlier controls.
static void copyDescriptor(Control& control, const LWPanControlDesc* desc) {
  // Without a descriptor nothing is copied.
  if (!desc) return;
  control.kindCode = desc->kind;
  auto copyList = [&control](const char* const* list) {
    // A list ends at its first null entry, and at most 64 items are copied.
    for (int i = 0; list && list[i] && i < 64; ++i) control.items.push_back(list[i]);
  };
  switch (desc->kind) {
    case kDescString:
      control.descriptorWords = {desc->string.width};
      break;
    case kDescChoice:
      control.descriptorWords = {desc->choice.width};
      copyList(desc->choice.items);
      break;
    case kDescText:
      // A text control keeps only its lines and no words.
      copyList(desc->text.lines);
      break;
    case kDescRange:
      control.descriptorWords = {desc->range.width, desc->range.minimum, desc->range.maximum};
      break;
    case kDescArea:
      control.descriptorWords = {desc->area.width, desc->area.height};
      break;
    default:
      break;
  }
}

static std::string textOrEmpty(const char* text) { return text ? text : ""; }

static LWPanel* createPanel(const char* title, void* reserved) {
  Host& host = currentHost();
  // The call is logged before the refusal check, so a refused creation still shows in the log.
  logCall(hostCall("panel.create", textOrEmpty(title), "", -1, -1, -1, {reserved ? 1 : 0}));
  requireGlobalFun("panel.create");
  // Each queued refusal is spent on one creation, which then returns null.
  if (host.refusePanelCreations > 0) {
    --host.refusePanelCreations;
    return nullptr;
  }
  auto panel = std::make_unique<Panel>();
  panel->title = textOrEmpty(title);
  panel->index = static_cast<int>(host.panels.size());
  panel->activation = host.activation;
  // Tags the call just logged with the new panel's index.
  host.calls.back().panel = panel->index;
  Panel* created = panel.get();
  host.panels.push_back(std::move(panel));
  // The handle is the Panel's own address, registered here so that livePanel can map it back.
  host.panelsByHandle[panelHandle(*created)] = created;
  return panelHandle(*created);
}

static void destroyPanel(LWPanel* handle) {
  Panel* panel = livePanel(handle, "panel.destroy");
  logCall(hostCall("panel.destroy", panel ? panel->title : "", "", panel ? panel->index : -1));
  // Destroying only counts. The record stays registered, so livePanel faults on any later use, a
  // second destroy included.
  if (panel) ++panel->destroyCount;
}

static void setPanel(LWPanel* handle, int attribute, void* value) {
  Panel* panel = livePanel(handle, "panel.set");
  HostCall call{"panel.set", "", "", panel ? panel->index : -1, -1, -1, {attribute}};
  // The height is read only when a value pointer is given, and it is logged with the call.
  if (panel && attribute == kPanelHeight && value) {
    panel->height = *static_cast<int*>(value);
    call.numbers.push_back(panel->height);
  }
  logCall(call);
  if (!panel) return;
  // The hook and the key handler are taken from the pointer itself, so passing null clears them.
  if (attribute == kPanelHook) panel->hook = reinterpret_cast<PanelHookFunc*>(value);
  if (attribute == kPanelKeyHandler) panel->keyHandler = reinterpret_cast<PanelKeyFunc*>(value);
}

static void drawControl(LWControl* handle, int drawMode);
static void getControl(LWControl* handle, int attribute, LWValue* value);
static void setControl(LWControl* handle, int attribute, LWValue* value);

static bool refuseControl(Host& host, Panel& panel) {
  // Every request on the panel is counted, refused or not, so a refusal's index names the nth
  // addControl call rather than the nth existing control. A matching refusal is removed once used.
  const int index = panel.controlRequests++;
  for (auto refusal = host.controlRefusals.begin(); refusal != host.controlRefusals.end();
       ++refusal)
    if (refusal->panelTitle == panel.title && refusal->index == index) {
      host.controlRefusals.erase(refusal);
      return true;
    }
  return false;
}

static LWControl* addControl(LWPanel* handle, const char* kindName, LWPanControlDesc* desc,
                             const char* label) {
  Host& host = currentHost();
  Panel* panel = livePanel(handle, "panel.addControl");
  auto control = std::make_unique<Control>();
  // The module's handle points at this table, so the module can reach draw, get and set through
  // the handle alone.
  control->entries = {drawControl, getControl, setControl};
  control->kindName = textOrEmpty(kindName);
  control->label = textOrEmpty(label);
  copyDescriptor(*control, desc);
  // The log carries the kind code and the descriptor words whether or not the control is then
  // made.
  HostCall call{"panel.addControl", control->kindName, control->label, -1, -1, -1,
                {control->kindCode}};
  call.numbers.insert(call.numbers.end(), control->descriptorWords.begin(),
                      control->descriptorWords.end());
  // For an unknown panel or a refusal, null is returned, and the call is logged with no panel or
  // control index.
  if (!panel || refuseControl(host, *panel)) {
    logCall(call);
    return nullptr;
  }
  control->panel = panel;
  control->index = static_cast<int>(panel->controls.size());
  call.panel = panel->index;
  call.control = control->index;
  logCall(call);
  Control* created = control.get();
  // The control must be in panel->controls before placeControl runs, because placeControl reads
  // the control before it.
  panel->controls.push_back(std::move(control));
  sizeControl(*created);
  placeControl(*panel, *created);
  host.controlsByHandle[controlHandle(*created)] = created;
  return controlHandle(*created);
}

static bool isCanvas(const Control& control) {
  // A canvas is any area control that is not a button.
  return control.kindCode == kDescArea && control.kindName != "ButtonControl";
}

static void drawControl(LWControl* handle, int drawMode) {
  Control* control = liveControl(handle, "control.draw");
  logCall(hostCall("control.draw", control ? control->kindName : "", control ? control->label : "",
                   control ? control->panel->index : -1, control ? control->index : -1, -1,
                   {drawMode}));
  if (!control) return;
  // Host-drawn controls are painted only while their panel is open. A canvas is left wholly to the
  // module's draw callback, which receives the handle and the user data.
  if (!isCanvas(*control)) {
    if (control->panel->isOpen) paintControl(*control->panel, *control);
  } else if (control->draw) {
    control->draw(handle, control->userData, drawMode);
  }
}

// Only these attributes map to plain integer fields; for any other attribute null is returned and
// nothing is stored.
static int* integerAttribute(Control& control, int attribute) {
  switch (attribute) {
    case kAttrX:
      return &control.x;
    case kAttrY:
      return &control.y;
    case kAttrWidth:
      return &control.width;
    case kAttrHeight:
      return &control.height;
    case kAttrValue:
      return &control.value;
    case kAttrLabelWidth:
      return &control.labelWidth;
    default:
      return nullptr;
  }
}

// True when a test wants value reads either to write nothing or to write a fixed number instead of
// the control's value.
static bool misreadsValues(const Host& host) {
  return host.valueReadsWriteNothing || host.reportedValue.has_value();
}

// The type word is the module's to write: a record is read only as it says,
// and a text record only for a value.
static bool typedRecord(const LWValue* value, int attribute, const char* function) {
  // An integer record is accepted for any attribute, a string record only for the value. Anything
  // else is recorded as a fault, and the caller then does nothing further.
  if (value->type == kValueInt || (value->type == kValueString && attribute == kAttrValue))
    return true;
  recordFault(std::string(function) + " attribute " + std::to_string(attribute) +
              " with a value record of type " + std::to_string(value->type));
  return false;
}

// Strings are written within the length the module gives, and always ended.
static void getControl(LWControl* handle, int attribute, LWValue* value) {
  Control* control = liveControl(handle, "control.get");
  HostCall call{"control.get", "", "", -1, -1, -1, {attribute}};
  if (control) call.panel = control->panel->index, call.control = control->index;
  if (control && value && typedRecord(value, attribute, "control.get")) {
    if (attribute == kAttrValue && value->type == kValueString) {
      LWValueString& string = value->asString;
      call.text = control->text;
      call.numbers.push_back(string.bufferLength);
      // The module's buffer length is kept as the control's text capacity, with negative lengths
      // kept as 0.
      control->textCapacity = std::max(string.bufferLength, 0);
      if (string.buffer && string.bufferLength > 0) {
        // At most bufferLength - 1 bytes are copied, followed by a terminator: "hello" into a
        // 4-byte buffer gives "hel".
        size_t length =
            std::min(control->text.size(), static_cast<size_t>(string.bufferLength - 1));
        std::memcpy(string.buffer, control->text.data(), length);
        string.buffer[length] = '\0';
      }
    } else if (attribute == kAttrHotX) {
      // A hot position is the control's position plus its active area's offset.
      value->asInt.value = hotX(*control);
    } else if (attribute == kAttrHotY) {
      value->asInt.value = hotY(*control);
    } else if (attribute == kAttrDrawCallback) {
      value->asInt.pointer = reinterpret_cast<void*>(control->draw);
    } else if (attribute == kAttrEventCallback) {
      value->asInt.pointer = reinterpret_cast<void*>(control->event);
    } else if (attribute == kAttrUserData) {
      value->asInt.pointer = control->userData;
    } else if (attribute == kAttrValue && misreadsValues(currentHost())) {
      // When reads write nothing the record is left untouched; otherwise the reported value is
      // written instead of the control's own.
      if (!currentHost().valueReadsWriteNothing) value->asInt.value = *currentHost().reportedValue;
    } else if (int* field = integerAttribute(*control, attribute)) {
      // An attribute with no field leaves the record as it was.
      value->asInt.value = *field;
    }
    // The logged number is whatever the record holds afterwards, which is the caller's own value
    // when nothing was written.
    if (value->type != kValueString) call.numbers.push_back(value->asInt.value);
  }
  logCall(call);
}

static void setControl(LWControl* handle, int attribute, LWValue* value) {
  Control* control = liveControl(handle, "control.set");
  HostCall call{"control.set", "", "", -1, -1, -1, {attribute}};
  if (control) call.panel = control->panel->index, call.control = control->index;
  if (!control || !value || !typedRecord(value, attribute, "control.set")) {
    logCall(call);
    return;
  }
  if (attribute == kAttrValue && value->type == kValueString) {
    const LWValueString& string = value->asString;
    // The text ends at the first NUL within bufferLength, or takes all bufferLength bytes when
    // none appears: "ab" followed by a NUL in an 8-byte buffer gives "ab".
    int length = std::max(string.bufferLength, 0);
    const void* end = string.buffer ? std::memchr(string.buffer, '\0', length) : nullptr;
    control->text.assign(string.buffer ? string.buffer : "",
                         end ? static_cast<const char*>(end) - string.buffer : length);
    call.text = control->text;
    call.numbers.push_back(string.bufferLength);
  } else if (attribute == kAttrDrawCallback) {
    control->draw = reinterpret_cast<ControlDrawFunc*>(value->asInt.pointer);
  } else if (attribute == kAttrEventCallback) {
    control->event = reinterpret_cast<ControlEventFunc*>(value->asInt.pointer);
  } else if (attribute == kAttrUserData) {
    control->userData = value->asInt.pointer;
  } else if (int* field = integerAttribute(*control, attribute)) {
    *field = value->asInt.value;
    // Only integer fields are logged with their new value; an unknown attribute is logged and
    // otherwise ignored.
    call.numbers.push_back(value->asInt.value);
  }
  logCall(call);
  // On an open panel, a host-drawn control is repainted after each set so that its look follows
  // the change.
  if (control->panel->isOpen && !isCanvas(*control)) paintControl(*control->panel, *control);
}

static void drawPanelBox(LWPanel* handle, int colour, int x, int y, int width, int height) {
  // The paint-area check comes before the handle lookup, so a skipped draw neither logs nor
  // faults, even with an unknown panel.
  if (skipsDraw(x, y, width, height)) return;
  Panel* panel = livePanel(handle, "draw.drawBox");
  if (currentHost().logDraws)
    logCall(hostCall("draw.drawBox", "", "", panel ? panel->index : -1, -1, -1,
                     {colour, x, y, width, height}));
  // The palette index is turned into a colour, and the fill is clipped and marked as the module's.
  if (panel) fillByModule(*panel, x, y, width, height, paletteColour(colour));
}

void fillPanelFuncs(LWPanelFuncs& panelFuncs, LWDrawFuncs& drawFuncs) {
  drawFuncs.drawBox = drawPanelBox;
  panelFuncs.create = createPanel;
  panelFuncs.destroy = destroyPanel;
  panelFuncs.open = openPanel;
  panelFuncs.set = setPanel;
  panelFuncs.addControl = addControl;
  // The panel table keeps a pointer to drawFuncs, so drawFuncs must outlive it.
  panelFuncs.drawFuncs = &drawFuncs;
}

int hotX(const Control& control) { return control.x + control.hotOffsetX; }
int hotY(const Control& control) { return control.y + control.hotOffsetY; }

LWPanel* panelHandle(Panel& panel) { return reinterpret_cast<LWPanel*>(&panel); }
// A control's handle is the address of its entries table, not of the Control itself.
LWControl* controlHandle(Control& control) { return &control.entries; }

Panel* livePanel(LWPanel* handle, const char* function) {
  Host& host = currentHost();
  auto found = host.panelsByHandle.find(handle);
  if (found == host.panelsByHandle.end()) {
    recordFault(std::string(function) + " with an unknown panel");
    return nullptr;
  }
  // A destroyed panel's handle still resolves, so its fault can be told apart from that of an
  // unknown handle.
  if (found->second->destroyCount > 0) {
    recordFault(std::string(function) + " with panel \"" + found->second->title +
                "\" after it was destroyed");
    return nullptr;
  }
  return found->second;
}

Control* liveControl(LWControl* handle, const char* function) {
  Host& host = currentHost();
  auto found = host.controlsByHandle.find(handle);
  if (found == host.controlsByHandle.end()) {
    recordFault(std::string(function) + " with an unknown control");
    return nullptr;
  }
  // A control becomes unusable once its panel is destroyed.
  if (found->second->panel->destroyCount > 0) {
    recordFault(std::string(function) + " with control " + std::to_string(found->second->index) +
                " of panel \"" + found->second->panel->title + "\" after it was destroyed");
    return nullptr;
  }
  return found->second;
}

Control* findControl(Panel& panel, const std::string& kindName, int nth) {
  for (auto& control : panel.controls)
    if (control->kindName == kindName && nth-- == 0) return control.get();
  return nullptr;
}

Control* findControlByLabel(Panel& panel, const std::string& label) {
  for (auto& control : panel.controls)
    if (control->label == label) return control.get();
  return nullptr;
}

Control* findCanvas(Panel& panel, int width, int height) {
  for (auto& control : panel.controls)
    if (isCanvas(*control) && control->descriptorWords == std::vector<int>{width, height})
      return control.get();
  return nullptr;
}

}  // namespace sim
