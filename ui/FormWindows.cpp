// Which window shows which form. A form without an entry here has no window, and the toolkit
// refuses to show it.
#include "expert/AboutVeltrane.h"
#include "navigator/FVeltrane.h"
#include "ui/AboutWindow.h"
#include "ui/FormWindow.h"
#include "ui/NavigatorWindow.h"

namespace veltrane::ui {

std::unique_ptr<FormWindow> MakeFormWindow(TForm& form, QWidget* parent) {
  if (auto* navigator = dynamic_cast<TVeltraneForm*>(&form))
    return std::make_unique<NavigatorWindow>(*navigator, parent);
  if (auto* about = dynamic_cast<TAboutVeltraneBox*>(&form))
    return std::make_unique<AboutWindow>(*about, parent);
  return nullptr;
}

}  // namespace veltrane::ui
