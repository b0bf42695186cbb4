// What the window's own file chooser shows (used where the desktop offers no
// file dialog): the folder, its rows, the typed name and a message. The
// application fills it and answers its requests; the markup only shows it.
#pragma once
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "ui/record_model.h"

namespace orv::ui {

// One row of the chooser's list: a folder or a file of the shown folder.
struct ChooserRow {
  Q_GADGET
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(bool folder MEMBER folder)
  Q_PROPERTY(QString detail MEMBER detail)
 public:
  QString name;
  bool folder = false;
  QString detail;  // a file's size as shown
  bool operator==(const ChooserRow&) const = default;
};

// The chooser's fixed texts, in the user's language.
struct ChooserTexts {
  QString title;
  QString filter;       // the file type and its pattern
  QString name_label;   // the name field's label
  QString list_label;   // the list's accessible name
  QString up_text;      // the button to the parent folder
  QString cancel_text;
};

class PathChooserState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the application")
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(bool saving READ saving CONSTANT)
  Q_PROPERTY(QString filter_text READ filter_text CONSTANT)
  Q_PROPERTY(QString name_label READ name_label CONSTANT)
  Q_PROPERTY(QString list_label READ list_label CONSTANT)
  Q_PROPERTY(QString up_text READ up_text CONSTANT)
  Q_PROPERTY(QString cancel_text READ cancel_text CONSTANT)
  Q_PROPERTY(QString folder READ folder NOTIFY folderChanged)
  Q_PROPERTY(QString name READ name WRITE set_name NOTIFY nameChanged)
  Q_PROPERTY(QString message READ message NOTIFY messageChanged)
  Q_PROPERTY(QString accept_text READ accept_text NOTIFY accept_textChanged)
  Q_PROPERTY(int current READ current WRITE set_current NOTIFY currentChanged)
  Q_PROPERTY(QObject* rows READ rows CONSTANT)
 public:
  PathChooserState(ChooserTexts texts, bool saving, QObject* parent = nullptr);

  QString title() const { return m_texts.title; }
  bool saving() const { return m_saving; }
  QString filter_text() const { return m_texts.filter; }
  QString name_label() const { return m_texts.name_label; }
  QString list_label() const { return m_texts.list_label; }
  QString up_text() const { return m_texts.up_text; }
  QString cancel_text() const { return m_texts.cancel_text; }
  QString folder() const { return m_folder; }
  void set_folder(const QString& folder);
  QString name() const { return m_name; }
  void set_name(const QString& name);
  QString message() const { return m_message; }
  void set_message(const QString& message);
  QString accept_text() const { return m_accept_text; }
  void set_accept_text(const QString& text);
  int current() const { return m_current; }
  void set_current(int row);
  RecordListModel<ChooserRow>* row_model() { return &m_rows; }
  QObject* rows() { return &m_rows; }

  // The markup's requests; the application answers them.
  Q_INVOKABLE void open_row(int row) { emit row_opened(row); }
  Q_INVOKABLE void go_up() { emit up_requested(); }
  Q_INVOKABLE void accept() { emit accept_requested(); }
  Q_INVOKABLE void cancel() { emit cancel_requested(); }

 signals:
  void folderChanged();
  void nameChanged();
  void messageChanged();
  void accept_textChanged();
  void currentChanged();
  void row_opened(int row);
  void up_requested();
  void accept_requested();
  void cancel_requested();

 private:
  ChooserTexts m_texts;
  bool m_saving = false;
  QString m_folder;
  QString m_name;
  QString m_message;
  QString m_accept_text;
  int m_current = -1;
  RecordListModel<ChooserRow> m_rows;
};

}  // namespace orv::ui
