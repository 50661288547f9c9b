// engine/render/gl: the window front end (SDL2 + OpenGL 3.3 core).
//
//   Window       SDL window + GL context: resizable, full screen, vsync,
//                relative mouse, drawable size in pixels
//   Renderer     draws a Frame: per camera a shadow map from the directional
//                light (fitted to the view, still casters cached), opaque
//                meshes instanced by shape and texture (lambert + hemisphere
//                ambient + fog), the sky, line ribbons, transparent meshes
//                back to front, particles as camera-facing quads; an edge
//                filter or multisampling smooths the 3D; then the UI on top
//   Frame        plain data the renderer draws (cameras, mesh items, lines,
//                particles, a UiBatch of quads, radial fills and clip rects)
//   Primitive    cube, sphere, capsule, cylinder, plane, quad meshes
//   Font         DejaVu Sans via stb_truetype, baked per pixel size, with a
//                built-in bitmap fallback; LayoutText wraps and aligns
//   Screenshot   the back buffer to PNG (stb_image_write)
//   AudioOutput  SDL audio queue fed by the game's mixer on the main thread
//
// Nothing outside this folder includes GL or SDL headers; headless runs
// never link against a display.
#pragma once

#include "engine/render/gl/audio_output.h"
#include "engine/render/gl/font.h"
#include "engine/render/gl/frame.h"
#include "engine/render/gl/primitives.h"
#include "engine/render/gl/renderer.h"
#include "engine/render/gl/screenshot.h"
#include "engine/render/gl/window.h"
