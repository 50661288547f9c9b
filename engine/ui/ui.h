// engine/ui: screen and world canvases, rectangles, graphics, controls and
// the pointer event system.
//
//   Canvas       root of a UI tree: screen (scaled from a reference
//                resolution) or world; sort order; enabled flag
//   UiRect       anchors, pivot, anchored position, size, world corners
//   Image, Text  graphics with colour (alpha), hit-test flag; image sprite
//                by name and fill amount 0..1 (horizontal, vertical, radial)
//   Button, Slider, Toggle, InputField   controls with listener lists
//   AlphaGroup   alpha, interactable and hit blocking for a subtree
//   PointerHandler / PointerCallbacks    down, up, click, drag, enter, exit
//   ShortcutKeys keys that press the first of their buttons a tap would reach
//   UiSystem     the module: hears pointers from the input layer, hit tests
//                top-most first (canvas order, then tree order: children
//                over parents, later siblings over earlier), delivers events
//                per pointer id, and adds the UI to the render frame
//   Ui::ScreenPointToLocal   screen point -> rectangle point, or failure
//   IsUiObject   objects on layer "UI" (bl::Layers::kUI)
// Add with rt.AddModule<bl::UiSystem>(), before or after the input and render
// modules: it links to them as they arrive.
#pragma once

#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"
#include "engine/ui/shortcut_keys.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
