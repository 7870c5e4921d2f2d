// The package's toolkit services are its Qt windows' (ui/QtToolkit), installed while the package
// is loaded: the add-in's own entry points are Qt-free, so the package is where the two meet.
// Static, so that it comes before Initialize and goes after Finalize, with the package itself.
#include <QApplication>
#include <memory>

#include "platform/ToolkitServices.h"
#include "ui/QtToolkit.h"

namespace {

class InstalledQtToolkit final {
 public:
  InstalledQtToolkit() {
    // A host without Qt's widgets gets the add-in's loud refusals instead of a crash.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    toolkit_ = std::make_unique<veltrane::ui::QtToolkit>();
    veltrane::SetToolkit(toolkit_.get());
  }
  ~InstalledQtToolkit() {
    if (toolkit_) veltrane::SetToolkit(nullptr);
  }
  InstalledQtToolkit(const InstalledQtToolkit&) = delete;
  InstalledQtToolkit& operator=(const InstalledQtToolkit&) = delete;

 private:
  std::unique_ptr<veltrane::ui::QtToolkit> toolkit_;
};

const InstalledQtToolkit installed;

}  // namespace
