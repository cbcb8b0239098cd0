/*
 * Keeps name-to-pointer maps of menus, actions and tool buttons, the entry list of each menu, and
 * the names that have a handler. Connect wires a handler and marks its name handled; Available
 * walks the entry lists down to those handled names, while lookups and enabling go through the
 * same maps.
 */
#include "platform/qt/CommandComponents.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <algorithm>

namespace platform {

namespace {

template <class T>
T* Find(const std::map<std::string, T*>& m, const std::string& name) {
  const auto it = m.find(name);
  // A name never added gives null; adding again under the same name replaces the earlier pointer.
  return it == m.end() ? nullptr : it->second;
}

}  // namespace

void CommandComponents::AddMenu(const std::string& name, QMenu* menu, bool withAction) {
  menus_[name] = menu;
  // The menu's action is then found by Action under the menu's name, but Connect still refuses it
  // because that action has a menu.
  if (withAction) actions_[name] = menu->menuAction();
}

void CommandComponents::AddAction(const std::string& name, QAction* action) { actions_[name] = action; }
void CommandComponents::AddButton(const std::string& name, QToolButton* button) { buttons_[name] = button; }
void CommandComponents::AddEntry(const std::string& parent, const std::string& name) {
  entries_[parent].push_back(name);
}

QAction* CommandComponents::Action(const std::string& name) const { return Find(actions_, name); }
QMenu* CommandComponents::Menu(const std::string& name) const { return Find(menus_, name); }
QToolButton* CommandComponents::Button(const std::string& name) const { return Find(buttons_, name); }

bool CommandComponents::Connect(QObject* context, const std::string& name, const std::function<void()>& handler) {
  // The action is tried first, so a name that is both an item and a button connects only the item.
  if (QAction* a = Action(name); a && !a->menu() && !a->isSeparator()) {
    QObject::connect(a, &QAction::triggered, context, handler);
  } else if (QToolButton* b = Button(name)) {
    QObject::connect(b, &QToolButton::clicked, context, handler);
  } else {
    return false;
  }
  handled_.insert(name);
  return true;
}

bool CommandComponents::Available(const std::string& name) const {
  const auto kids = entries_.find(name);
  // A menu is available when any of its entries is, checked recursively; a menu whose entry list
  // is empty is unavailable even when its own name is handled.
  if (kids != entries_.end())
    return std::any_of(kids->second.begin(), kids->second.end(),
                       [this](const std::string& child) { return Available(child); });
  return Handled(name);
}

bool CommandComponents::IsEnabled(const std::string& name) const {
  if (QAction* a = Action(name)) return a->isEnabled();
  if (QToolButton* b = Button(name)) return b->isEnabled();
  return false;
}

void CommandComponents::SetEnabled(const std::string& name, bool enabled) {
  if (QAction* a = Action(name)) {
    if (!a->isSeparator()) a->setEnabled(enabled);
  } else if (QToolButton* b = Button(name)) {
    b->setEnabled(enabled);
  }
}

std::vector<std::string> CommandComponents::Names() const {
  std::vector<std::string> names;
  // Menus added without an action are left out, and a name that is both an action and a button is
  // listed twice.
  for (const auto& [name, a] : actions_) names.push_back(name);
  for (const auto& [name, b] : buttons_) names.push_back(name);
  return names;
}

}  // namespace platform
