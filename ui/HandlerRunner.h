#pragma once
// How a widget of a form's window runs the form's handlers: guarded, and followed by a refresh
// of the window from the form's components.

#include <functional>

namespace veltrane::ui {

class HandlerRunner {
 public:
  // Runs the handler; an exception it throws is reported and stops there, so a bug in the
  // add-in never unwinds through Qt's event loop into the host.
  virtual void Dispatch(const std::function<void()>& handler) = 0;
  // True while a handler or the refresh after it runs: what changes then is the form's doing.
  virtual bool InHandler() const = 0;

 protected:
  ~HandlerRunner() = default;
};

}  // namespace veltrane::ui
