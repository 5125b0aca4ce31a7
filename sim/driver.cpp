/*
 * Drives a panel the way a user would. openPanel takes the next queued driver, paints the host's
 * look, lets every canvas draw itself, runs the driver and closes the panel with the driver's
 * verdict. The other calls each log a "host.*" entry first, so a whenCalled hook for that name
 * runs before the control changes. They then change a control or call the module's callbacks,
 * repainting only while the panel is open.
 */
#include "sim/host_tables.h"

namespace sim {

// A panel with no driver queued for it is closed at once, so no test hangs.
int openPanel(LWPanel* handle, int flags) {
  Host& host = currentHost();
  Panel* panel = livePanel(handle, "panel.open");
  logCall(hostCall("panel.open", panel ? panel->title : "", "", panel ? panel->index : -1, -1, -1,
                   {flags}));
  if (!panel) return 0;
  Driver driver;
  if (!host.drivers.empty()) {
    // The driver is taken before any draw callback runs, so a driver queued from inside those
    // callbacks goes to the next opened panel.
    driver = std::move(host.drivers.front());
    host.drivers.pop_front();
  }
  ++panel->openCount;
  panel->openFlags = flags;
  panel->isOpen = true;
  // The host's look is painted first so the module's canvas draws land on top of the canvas
  // frames.
  paintPanel(*panel);
  for (auto& control : panel->controls)
    if (control->draw) control->draw(controlHandle(*control), control->userData, kDrawModeFull);
  int verdict = driver ? driver(*panel) : 0;
  // The panel is marked closed before the close is logged, so a hook run by that log entry that
  // sets values does not repaint.
  panel->isOpen = false;
  logCall(hostCall("host.close", panel->title, "", panel->index, -1, -1, {verdict}));
  return verdict;
}

void queueDriver(Host& host, Driver driver) { host.drivers.push_back(std::move(driver)); }

void queueFileAnswer(Host& host, int result, std::optional<std::string> fullPath) {
  host.fileAnswers.push_back({result, std::move(fullPath)});
}

void pressKey(Panel& panel, int key) {
  logCall(hostCall("host.pressKey", "", "", panel.index, -1, -1, {key}));
  if (panel.keyHandler) panel.keyHandler(panelHandle(panel), nullptr, key);
}

void setValue(Control& control, int value) {
  logCall(hostCall("host.setValue", "", control.label, control.panel->index, control.index, -1,
                   {value}));
  control.value = value;
  // The framebuffer is laid out only at open, so a closed panel keeps the value and gets no paint.
  if (control.panel->isOpen) paintControl(*control.panel, control);
}

void setText(Control& control, const std::string& text) {
  logCall(hostCall("host.setText", text, control.label, control.panel->index, control.index));
  control.text = text;
  // With a capacity of 8, a 10-character text is cut to 7 characters; a capacity of 0 leaves the
  // text whole.
  if (control.textCapacity > 0 && control.text.size() >= static_cast<size_t>(control.textCapacity))
    control.text.resize(static_cast<size_t>(control.textCapacity - 1));
  if (control.panel->isOpen) paintControl(*control.panel, control);
}

void fireEvent(Control& control) {
  logCall(hostCall("host.fireEvent", "", control.label, control.panel->index, control.index));
  if (control.event) control.event(controlHandle(control), control.userData);
}

void changeValue(Control& control, int value) {
  // The value is stored before the event fires, so the module's event callback reads the new
  // value.
  setValue(control, value);
  fireEvent(control);
}

void changeText(Control& control, const std::string& text) {
  setText(control, text);
  fireEvent(control);
}

void firePanelHook(Panel& panel) {
  logCall(hostCall("host.firePanelHook", "", "", panel.index));
  if (panel.hook) panel.hook(panelHandle(panel), nullptr);
}

void drawCanvas(Control& control) {
  logCall(hostCall("host.drawCanvas", "", control.label, control.panel->index, control.index));
  if (control.draw) control.draw(controlHandle(control), control.userData, kDrawModeFull);
}

}  // namespace sim
