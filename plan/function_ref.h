// A reference to a callable for a function that only calls it while it runs: unlike
// std::function it neither copies the callable nor allocates, so the assessment of every
// stand of a batch can hand one down for free. The callable must outlive the call it is
// passed to (a lambda written in the argument list does).
#pragma once

#include <concepts>
#include <memory>
#include <utility>

namespace vovazed::assessment {

template <class Signature>
class FunctionRef;

template <class R, class... Args>
class FunctionRef<R(Args...)> {
  public:
    template <std::invocable<Args...> F>
    FunctionRef(const F& f)  // implicit: it stands in for the callable
        : object_(std::addressof(f)), call_([](const void* object, Args... args) -> R {
              return (*static_cast<const F*>(object))(std::forward<Args>(args)...);
          }) {}

    R operator()(Args... args) const { return call_(object_, std::forward<Args>(args)...); }

  private:
    const void* object_;
    R (*call_)(const void*, Args...);
};

}  // namespace vovazed::assessment
