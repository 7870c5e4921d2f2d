#include "ui/HelpWindow.h"

#include <QDir>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

// The resources of a static library are registered by a call from outside any namespace.
static void LoadHelpTexts() {
  Q_INIT_RESOURCE(help);
}

namespace veltrane::ui {

// A topic's file is named after its context: "60-options.md".
QString HelpTopicPath(int context) {
  static const bool loaded = (LoadHelpTexts(), true);
  (void)loaded;
  const QString prefix = QString::number(context) + QLatin1Char('-');
  const QDir topics(QStringLiteral(":/help"));
  for (const QString& name : topics.entryList({prefix + QStringLiteral("*.md")}, QDir::Files))
    return topics.filePath(name);
  return {};
}

HelpWindow::HelpWindow() : browser_(new QTextBrowser(this)) {
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(QStringLiteral("Veltrane Help"));
  // Help is asked for from modal boxes, which block every window but a modal one shown after
  // them. Window-modal without a parent, it is such a window and blocks no other.
  setWindowModality(Qt::WindowModal);
  // Help left open does not keep the host running once its last window closed.
  setAttribute(Qt::WA_QuitOnClose, false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
  browser_->setOpenLinks(true);
  browser_->setFrameShape(QFrame::NoFrame);
  browser_->document()->setDocumentMargin(12);
  resize(520, 440);
}

void HelpWindow::ShowTopic(int context) {
  const QString path = HelpTopicPath(context);
  if (path.isEmpty()) {
    browser_->setMarkdown(
        QStringLiteral("# No help topic\n\nThere is no help topic for help context %1.")
            .arg(context));
  } else {
    browser_->setSource(QUrl(QStringLiteral("qrc") + path), QTextDocument::MarkdownResource);
  }
  show();
  raise();
  activateWindow();
}

// As a box closes on Escape, so does the help.
void HelpWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace veltrane::ui
