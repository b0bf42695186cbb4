// The translations of the markup's own texts (qsTr) and of the globals'
// initial texts: Qt translators compiled from i18n/*.ts, and the
// pseudo-language "qps" made from the English texts by the program's rule.
#pragma once
#include <QString>
#include <QTranslator>

namespace orv::ui {

// One English text as the pseudo-language shows it, Qt's placeholders (%1,
// %n, %L1) left as they are.
QString pseudo_ui_text(const QString& english);

// Shows every text it is asked for in its pseudo form.
class PseudoTranslator : public QTranslator {
 public:
  using QTranslator::QTranslator;
  QString translate(const char* context, const char* source_text, const char* disambiguation,
                    int n) const override;
  bool isEmpty() const override { return false; }
};

// Makes the toolkit's own texts (file dialogs, text-field menus) follow the
// language of `tag` with the toolkit's own translation, in place of an
// earlier one; none for English, the pseudo-language or a language the
// toolkit's translations lack. Gives whether one was installed.
bool install_toolkit_translations(const QString& tag);

// Makes the markup follow the language of `tag` ("de", "pt_BR", "qps"...):
// installs its translator into the application in place of an earlier one,
// and the toolkit's own (install_toolkit_translations). English, and a tag
// without translations, install none. Gives whether the markup's was
// installed.
bool install_ui_translations(const QString& tag);

}  // namespace orv::ui
