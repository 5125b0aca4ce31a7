/*
 * Turns one recipe row into the host's control descriptor and has the host add the control to the
 * panel. The descriptor is viewer.controlDesc, one record shared by every control, so
 * describeControl must fill it just before addControl reads it.
 */
#include "state/control_recipe.h"

#include "state/viewer_state.h"

// Only the words a kind uses are written; the rest keep what the last control left.
static void describeControl(const ControlRecipe& recipe) {
  // Another control described before the addControl call below would overwrite this one's words.
  LWPanControlDesc& desc = viewer.controlDesc;
  desc.kind = recipe.kind;
  switch (recipe.kind) {
    case kDescString:
      desc.string.width = recipe.first;
      break;
    case kDescChoice:
      desc.choice.items = recipe.items;
      desc.choice.width = recipe.first;
      break;
    case kDescText:
      desc.text.lines = recipe.items;
      break;
    case kDescRange:
      desc.range.width = recipe.first;
      desc.range.minimum = recipe.second;
      desc.range.maximum = recipe.third;
      break;
    case kDescArea:
      desc.area.width = recipe.first;
      desc.area.height = recipe.second;
      break;
    // An unknown kind sets only kind.
    default:
      break;
  }
}

LWControl* addControlFrom(LWPanel* panel, const ControlRecipe& recipe) {
  describeControl(recipe);
  return viewer.panelFuncs->addControl(panel, recipe.kindName, &viewer.controlDesc, recipe.label);
}
