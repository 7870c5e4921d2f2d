#include "host/WindowTitle.h"

namespace veltrane::hosteditor {

QString WindowTitle(const QString& project, const QString& file, const QString& marks) {
  // Without a project the program's name stands first, so that the window is still told apart.
  const QString first = project.isEmpty() ? QString("veltrane-host") : project;
  if (file.isEmpty()) return first;
  if (file == project) return file + marks;
  return first + " - " + file + marks;
}

}  // namespace veltrane::hosteditor
