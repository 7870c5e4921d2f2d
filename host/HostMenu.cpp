// The main menu and its items over the window's menu bar: an item is a QAction named by its
// objectName, its children are the actions of its menu.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <algorithm>
#include <cstdio>
#include <exception>

#include "host/EditorJumps.h"
#include "host/EditorWindow.h"
#include "host/HostInterfaces.h"
#include "host/HostPrompts.h"
#include "host/ShortCutKeys.h"

namespace veltrane::hosteditor {

namespace {

// The host's menu flags, numbered as the original IDE numbers them.
constexpr TIMenuFlags mfInvisible = 1 << 0;
constexpr TIMenuFlags mfEnabled = 1 << 1;
constexpr TIMenuFlags mfVisible = 1 << 2;
constexpr TIMenuFlags mfChecked = 1 << 3;

// The menu bar or menu whose actions hold the item, as long as its menus reach up to the menu
// bar; none once it or an item above it is destroyed.
QWidget* ContainerOf(const QAction* action) {
  if (!action) return nullptr;
  QWidget* container =
      action->menu() ? action->menu()->parentWidget() : qobject_cast<QMenu*>(action->parent());
  for (QWidget* above = container; above; above = above->parentWidget()) {
    if (qobject_cast<QMenuBar*>(above)) return container;
    if (!qobject_cast<QMenu*>(above)) return nullptr;
  }
  return nullptr;
}

// The item whose menu holds the item: none for the menu bar's own items, as the menu bar
// holds them without being an item itself.
QAction* ParentOf(const QAction* action) {
  auto* menu = qobject_cast<QMenu*>(ContainerOf(action));
  QWidget* above = menu ? menu->parentWidget() : nullptr;
  if (!above) return nullptr;
  const QList<QAction*> siblings = above->actions();
  const auto it = std::find_if(siblings.begin(), siblings.end(),
                               [menu](const QAction* a) { return a->menu() == menu; });
  return it == siblings.end() ? nullptr : *it;
}

class MenuItem final : public TIMenuItemIntf {
 public:
  MenuItem(EditorWindow* window, QAction* action) : window_(window), action_(action) {}

  int GetIndex() override {
    QWidget* container = ContainerOf(action_);
    return container ? static_cast<int>(container->actions().indexOf(action_.data())) : -1;
  }

  std::unique_ptr<TIMenuItemIntf> GetParent() override {
    QAction* parent = ParentOf(action_);
    if (!parent) return nullptr;
    return NewMenuItem(window_, parent);
  }

  std::unique_ptr<TIMenuItemIntf> InsertItem(int Index, const std::string& Caption,
                                             const std::string& Name, const std::string& Hint,
                                             int ShortCut, int /*Context*/, int /*GroupIndex*/,
                                             TIMenuFlags Flags, TIMenuClickEvent OnClick) override {
    QWidget* container = ContainerOf(action_);
    if (!container || !window_) return nullptr;
    QMenu* menu = action_->menu();
    if (!menu) {
      // An item gets a menu with its first child.
      menu = new QMenu(action_->text(), container);
      action_->setMenu(menu);
    }
    const QString caption = QString::fromStdString(Caption);
    auto* item = new QAction(caption, menu);
    item->setObjectName(QString::fromStdString(Name));
    item->setSeparator(caption == "-");
    item->setStatusTip(QString::fromStdString(Hint));
    item->setToolTip(QString::fromStdString(Hint));
    item->setShortcut(KeySequenceOf(ShortCut));
    item->setEnabled(Flags & mfEnabled);
    item->setVisible((Flags & mfVisible) && !(Flags & mfInvisible));
    item->setCheckable(Flags & mfChecked);
    item->setChecked(Flags & mfChecked);
    if (OnClick) {
      item->setProperty(kAddinHandlerProperty, true);
      QPointer<EditorWindow> window = window_;
      QObject::connect(
          item, &QAction::triggered, window_->AddinHandlers(), [window, item, OnClick] {
            // A copy, so that a handler destroying its own item does not destroy the running one.
            const TIMenuClickEvent handler = OnClick;
            const std::unique_ptr<TIMenuItemIntf> sender = NewMenuItem(window, item);
            // Where an add-in moves the cursor to, as the navigator's warp does, is a jump.
            const std::optional<JumpPlace> from =
                window ? window->Jumps().Here() : std::optional<JumpPlace>();
            try {
              handler(sender.get());
              if (window) window->Jumps().MovedFrom(from);
            } catch (const std::exception& e) {
              if (window)
                window->Prompts().ShowError(window, QString("An add-in failed: %1").arg(e.what()));
            } catch (...) {
              if (window) window->Prompts().ShowError(window, "An add-in failed.");
            }
          });
    }
    const QList<QAction*> children = menu->actions();
    const int at = std::clamp(Index, 0, static_cast<int>(children.size()));
    menu->insertAction(at < children.size() ? children[at] : nullptr, item);
    window_->ReleaseMenuKeys();
    return NewMenuItem(window_, item);
  }

  bool SetShortCut(int ShortCut) override {
    if (!ContainerOf(action_)) return false;
    action_->setShortcut(KeySequenceOf(ShortCut));
    if (window_) window_->ReleaseMenuKeys();
    return true;
  }

  bool DestroyMenuItem() override {
    QWidget* container = ContainerOf(action_);
    if (!container) return false;
    container->removeAction(action_);
    // Detached at once, so that no one finds it any more; deleted later, as its own handler may
    // be the caller.
    if (QMenu* menu = action_->menu()) {
      menu->setParent(nullptr);
      menu->deleteLater();
    }
    if (action_) {
      action_->setParent(nullptr);
      action_->deleteLater();
    }
    return true;
  }

 private:
  QPointer<EditorWindow> window_;
  QPointer<QAction> action_;
};

class MainMenu final : public TIMainMenuIntf {
 public:
  explicit MainMenu(EditorWindow* window) : window_(window) {}

  std::unique_ptr<TIMenuItemIntf> FindMenuItem(const std::string& Name) override {
    if (!window_ || Name.empty()) return nullptr;
    QAction* action = MenuItemNamed(*window_->menuBar(), QString::fromStdString(Name));
    if (!ContainerOf(action)) return nullptr;
    return NewMenuItem(window_, action);
  }

 private:
  QPointer<EditorWindow> window_;
};

}  // namespace

std::unique_ptr<TIMainMenuIntf> NewMainMenu(EditorWindow* window) {
  return std::make_unique<MainMenu>(window);
}

std::unique_ptr<TIMenuItemIntf> NewMenuItem(EditorWindow* window, QAction* action) {
  return std::make_unique<MenuItem>(window, action);
}

QAction* WalkMenu(const QWidget& container, const std::function<bool(QAction*, int)>& visit,
                  int depth) {
  for (QAction* action : container.actions()) {
    if (visit(action, depth)) return action;
    if (const QMenu* menu = action->menu())
      if (QAction* found = WalkMenu(*menu, visit, depth + 1)) return found;
  }
  return nullptr;
}

QAction* MenuItemNamed(const QWidget& container, const QString& name) {
  return WalkMenu(container,
                  [&name](QAction* action, int) { return action->objectName() == name; });
}

std::string MenuText(const QMenuBar& menuBar) {
  std::string out;
  WalkMenu(menuBar, [&out](const QAction* action, int depth) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += action->isSeparator() ? std::string("-") : action->text().toStdString();
    out += '\t';
    out += action->objectName().toStdString();
    out += '\t';
    out += action->shortcut().toString(QKeySequence::PortableText).toStdString();
    out += '\n';
    return false;
  });
  return out;
}

}  // namespace veltrane::hosteditor
