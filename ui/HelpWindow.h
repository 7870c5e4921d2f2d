#pragma once
// Our own help: a plain window showing the topic of a help context, from the texts of docs/help/
// compiled into the program. One window answers every request; asking again shows it on the new
// topic. It stays usable while a modal window runs, since help is asked for from those.

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace veltrane::ui {

// The topic of a help context, as a resource path (":/help/60-options.md"); empty when no topic
// has that context.
QString HelpTopicPath(int context);

class HelpWindow final : public QWidget {
 public:
  HelpWindow();

  // Shows the window, in front, on the context's topic, or on a note that there is none.
  void ShowTopic(int context);

  QTextBrowser& Browser() const { return *browser_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QTextBrowser* browser_;
};

}  // namespace veltrane::ui
