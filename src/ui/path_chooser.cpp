/*
 * Keeps the chooser's changeable values. Each setter ignores an equal value, which lets a two-way
 * binding settle, and stores before it emits, so a handler reading back sees the new value.
 */
#include "ui/path_chooser.h"

namespace orv::ui {

PathChooserState::PathChooserState(ChooserTexts texts, bool saving, QObject* parent)
    : QObject(parent), m_texts(std::move(texts)), m_saving(saving) {}

void PathChooserState::set_folder(const QString& folder) {
  if (folder == m_folder) return;
  m_folder = folder;
  emit folderChanged();
}

void PathChooserState::set_name(const QString& name) {
  if (name == m_name) return;
  m_name = name;
  emit nameChanged();
}

void PathChooserState::set_message(const QString& message) {
  if (message == m_message) return;
  m_message = message;
  emit messageChanged();
}

void PathChooserState::set_accept_text(const QString& text) {
  if (text == m_accept_text) return;
  m_accept_text = text;
  emit accept_textChanged();
}

// Stored without a check against the rows; it starts at -1.
void PathChooserState::set_current(int row) {
  if (row == m_current) return;
  m_current = row;
  emit currentChanged();
}

}  // namespace orv::ui
