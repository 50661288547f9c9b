// engine/render: what there is to draw, and who draws it.
//
//   Screen          window or headless size in pixels (default 1280x720)
//   Camera          fov, near/far, depth, clear mode, culling mask, viewport;
//                   Camera::Main() = the enabled "MainCamera" of highest
//                   depth; ScreenPointToRay, WorldToScreenPoint
//   MeshRenderer    a primitive mesh (cube, sphere, capsule, cylinder, plane,
//                   quad) with a swappable Material (name, colour, texture)
//   MeshBuilder     bevelled boxes, lathed and extruded shapes merged into one
//                   shared Mesh with vertex colours; normals computed once
//   MeshObject      a new child object drawing one primitive or built mesh
//   LineRenderer    a world- or local-space polyline
//   Textures        textures generated at start-up, by name (solid colours,
//                   flag stripes, avatar patterns, discs); unknown names log
//                   one error line and draw nothing
//   Renderer        what a front end implements: Render(const RenderFrame&)
//   NullRenderer    the headless renderer: counts what it was given
//   DebugDraw       the debug view: lines, rays, spheres, boxes, paths and
//                   labels kept for some seconds; off by default
//   RenderSystem    the module: gathers a RenderFrame in the render stage
//                   (cameras by depth, meshes, lines, and what draw sources
//                   such as the UI and particles add) and hands it over
// Screen positions: pixels, origin bottom-left, y up.
#pragma once

#include "engine/render/camera.h"
#include "engine/render/debug_draw.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/textures.h"
