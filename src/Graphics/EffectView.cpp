/*
 * Copies a camera's matrices, position and basis into a plain value, so that later changes to the
 * camera do not reach a view already taken.
 */
#include "Graphics/EffectView.h"

#include "Graphics/Camera.h"

EffectView EffectViewOf(const Camera& camera, const Viewport& viewport) {
  EffectView view;
  view.view = camera.view;
  view.projection = camera.projection;
  view.position = camera.position;
  view.right = camera.right;
  view.front = camera.front;
  view.viewport = {static_cast<float>(viewport.x), static_cast<float>(viewport.y), static_cast<float>(viewport.width),
                   static_cast<float>(viewport.height)};
  return view;
}
