// The named command components of a main window: its menus and pop-up menus,
// menu items, tool buttons, which menu holds which entries, and which
// components have a handler. Both programs build their menus from tables and
// keep them here, so that a component can be found, connected and enabled by
// the name the program's documentation gives it.
//
// A component is available when it has a handler; a menu is available when
// any of its entries is. Components without a handler stay disabled.
#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QToolButton;

namespace platform {

class CommandComponents {
 public:
  // A menu or pop-up menu; its menu action (if it has a place in a menu
  // bar) is found under the same name.
  void AddMenu(const std::string& name, QMenu* menu, bool withAction);
  void AddAction(const std::string& name, QAction* action);
  void AddButton(const std::string& name, QToolButton* button);
  // `name` is an entry of menu `parent`.
  void AddEntry(const std::string& parent, const std::string& name);

  QAction* Action(const std::string& name) const;
  QMenu* Menu(const std::string& name) const;
  QToolButton* Button(const std::string& name) const;

  // Connects a menu item's triggered or a button's clicked signal to the
  // handler (in `context`) and records that the component has a handler.
  // False when there is no such item or button (menus and separators
  // included).
  bool Connect(QObject* context, const std::string& name, const std::function<void()>& handler);
  bool Handled(const std::string& name) const { return handled_.count(name) != 0; }
  bool Available(const std::string& name) const;

  bool IsEnabled(const std::string& name) const;
  // Enables a menu item (not a separator) or a button.
  void SetEnabled(const std::string& name, bool enabled);
  // Every item and button, by name.
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, QAction*> actions_;
  std::map<std::string, QMenu*> menus_;
  std::map<std::string, QToolButton*> buttons_;
  std::map<std::string, std::vector<std::string>> entries_;
  std::set<std::string> handled_;
};

}  // namespace platform
