#pragma once

#include <new>
#include <string>

#include "Composition/IBase.h"
#include "Core/ICreator.h"
#include "Core/Log.h"
#include "Core/ObjectAllocator.h"
#include "Core/TypeName.h"

// The creator of T: builds T in slots of its own pool and gives each slot back when T is destroyed.
template <typename T>
class TCreator : public ICreator {
  static_assert(sizeof(T) >= sizeof(void*), "a pool slot must hold the free-list link");

 public:
  TCreator() : m_pool(sizeof(T), PoolConfig()) {}

  // The Factory's pool configuration, with every slot aligned for T.
  static ObjectAllocatorConfig PoolConfig() {
    ObjectAllocatorConfig config;
    config.objectsPerPage = 4;
    config.alignment = alignof(T);
    return config;
  }

  IBase* Create() override {
    // A reused slot holds the previous object's bytes; members a constructor leaves alone start at zero.
    void* slot = m_pool.AllocateZeroed();
    T* object = new (slot) T();
    return static_cast<IBase*>(object);
  }

  void Destroy(IBase* object) override {
    if (!object) return;
    // The IBase view need not start the object (several bases): free the complete object's slot.
    T* whole = dynamic_cast<T*>(object);
    if (!whole) Log::Fatal("TCreator<" + GetCleanTypeName<T>() + ">::Destroy given an object of another type");
    whole->~T();
    m_pool.Free(static_cast<void*>(whole));
  }

  // The pool the objects live in.
  const ObjectAllocator& GetPool() const { return m_pool; }

 private:
  ObjectAllocator m_pool;
};
