#pragma once

#include <memory>

#include "Resources/IResource.h"

// A resource owning one payload (Texture, Mesh, Sound). Deleting it deletes the payload only: GL textures and
// sounds are not released, since at exit their context is already gone.
template <typename T>
class TResource : public IResource {
 public:
  explicit TResource(std::unique_ptr<T> payload) : m_payload(std::move(payload)) {}

  // The payload; stays valid while the resource lives (until exit).
  T* Get() const { return m_payload.get(); }

 private:
  std::unique_ptr<T> m_payload;
};
