#pragma once

#include "Composition/Events/HandlerFunction.h"

// A handler bound to a member function of T taking an E.
template <typename T, typename E>
struct MemberFunctionHandler : HandlerFunction {
  using MemberFunction = void (T::*)(const E&);

  MemberFunctionHandler(T* instance, MemberFunction function) : m_instance(instance), m_function(function) {}

  // Calls the member function; the call may destroy the instance and this handler, so nothing of
  // either is touched afterwards.
  void Call(const Event& event) override {
    T* instance = m_instance;
    const MemberFunction function = m_function;
    (instance->*function)(static_cast<const E&>(event));
  }

 private:
  T* m_instance;
  MemberFunction m_function;
};
