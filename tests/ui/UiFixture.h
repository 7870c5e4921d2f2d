#pragma once
// The add-in loaded into a memory host, with its windows shown by the Qt toolkit.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <string>
#include <vector>

#include "tests/navigator/AddinFixture.h"
#include "ui/FormWindow.h"
#include "ui/QtToolkit.h"

namespace veltrane::support {

class UiFixture : public AddinFixture {
 protected:
  // Shows the form modally through the Qt toolkit and runs work once its window is up, inside
  // the run; the form is closed afterwards unless work closed it. A run that outlives its work
  // by 20 seconds is closed, and fails the test, instead of hanging it.
  TModalResult RunModal(TForm& form, const std::function<void(ui::FormWindow&)>& work) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
      ui::FormWindow* window = active_->WindowOf(form);
      if (!window) return;
      EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
      work(*window);
      ran = true;
      if (form.Modal) form.Close();
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&form] {
      ADD_FAILURE() << "the window of " << form.ClassName << " stayed open";
      form.Close();
    });
    guard.start(20000);
    const TModalResult result = form.ShowModal();
    EXPECT_TRUE(ran) << form.ClassName << " was not shown";
    return result;
  }

  TModalResult RunNavigator(const std::function<void(ui::FormWindow&)>& work) {
    return RunModal(Navigator(), work);
  }

  // Runs work on the next modal window that comes up, such as a box the form opens.
  void OnNextModal(const std::function<void(QWidget&)>& work) {
    QWidget* before = QApplication::activeModalWidget();
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, before, work] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || modal == before || !modal->isVisible()) return;
      poll->stop();
      poll->deleteLater();
      work(*modal);
    });
    poll->start();
  }

  // Lets Qt deliver what it posted, such as the form's filling of a row the user expanded.
  static void Settle() {
    for (int k = 0; k < 3; ++k) QCoreApplication::processEvents();
  }

  void TearDown() override {
    AddinFixture::TearDown();
    SetToolkit(&qt);
    active_ = &qt;
  }

  // Installs another Qt toolkit, such as one that reports another colour depth, for the rest of
  // the test; it must outlive the test's TearDown.
  void UseToolkit(ui::QtToolkit& toolkit) {
    SetToolkit(&toolkit);
    active_ = &toolkit;
  }

  ui::QtToolkit qt;

 private:
  InstalledToolkit installedQt_{qt};
  ui::QtToolkit* active_ = &qt;
};

// The Qt toolkit that keeps the help requests instead of answering them, so that a test sees
// which context a key or a button asked for, whatever the help shows.
class HelpRecordingToolkit final : public ui::QtToolkit {
 public:
  void HelpContext(const std::string& helpFile, int context) override {
    requests.push_back(helpFile + " " + std::to_string(context));
  }
  std::vector<std::string> requests;
};

// Records Qt's warnings, such as those of a model checker, while it lives. The handler before it
// comes back also when an assertion ends the test early.
class RecordedWarnings final {
 public:
  RecordedWarnings() {
    lines_.clear();
    previous_ = qInstallMessageHandler(Record);
  }
  ~RecordedWarnings() { qInstallMessageHandler(previous_); }
  RecordedWarnings(const RecordedWarnings&) = delete;
  RecordedWarnings& operator=(const RecordedWarnings&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }

 private:
  // Qt takes a plain function, so the lines live outside the object.
  static void Record(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg) lines_.push_back(message.toStdString());
  }

  inline static std::vector<std::string> lines_;
  QtMessageHandler previous_;
};

// What a tree view shows: one row a line, two blanks per depth, " +" after an expanded row.
inline void PrintRows(const QTreeView& view, const QModelIndex& parent, int depth,
                      std::string& out) {
  const QAbstractItemModel& model = *view.model();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    const bool open = view.isExpanded(index);
    out += std::string(depth * 2, ' ') + index.data().toString().toStdString() +
           (open ? " +" : "") + "\n";
    if (open) PrintRows(view, index, depth + 1, out);
  }
}

inline std::string ShownRows(const QTreeView& view) {
  std::string out;
  PrintRows(view, QModelIndex(), 0, out);
  return out;
}

// The same for the outline tree: the nodes a view of it shows.
inline void PrintShown(const OutlineNode* node, int depth, std::string& out) {
  for (; node; node = node->GetNextSibling()) {
    out += std::string(depth * 2, ' ') + node->Caption() + (node->Expanded() ? " +" : "") + "\n";
    if (node->Expanded()) PrintShown(node->GetFirstChild(), depth + 1, out);
  }
}

inline std::string ShownNodes(const OutlineTree& tree) {
  std::string out;
  PrintShown(tree.GetFirstNode(), 0, out);
  return out;
}

}  // namespace veltrane::support
