/*
 * Installs one translator for the markup and one for the toolkit, replacing both whenever the
 * language changes. The pseudo-language goes through PseudoTranslator, which rewrites each English
 * text on request, while other languages load compiled catalogues. Both translators are owned
 * here, and an old one is removed before its successor is looked for, so a failed load leaves the
 * English texts showing.
 */
#include "ui/translations.h"
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <memory>
#include "i18n/catalogs.h"
#include "i18n/translate.h"
#include "sys/environment.h"
#include "ui/test_hooks.h"

namespace orv::ui {

namespace {

// Letters inside Qt placeholders stand in the private-use area while the
// rule runs, one for one, so the text keeps its length.
constexpr char16_t kShelter = 0xE000;

// The application doesn't own the translators it is given, so they must live here as long as they
// are installed.
std::unique_ptr<QTranslator> g_installed;
std::unique_ptr<QTranslator> g_toolkit;

}  // namespace

QString pseudo_ui_text(const QString& english) {
  static const QRegularExpression placeholder(QStringLiteral("%L?(?:n|[0-9]{1,2})"));
  QString sheltered = english;
  for (auto it = placeholder.globalMatch(english); it.hasNext();) {
    const auto match = it.next();
    for (qsizetype i = match.capturedStart(); i < match.capturedEnd(); ++i) {
      const char16_t c = sheltered[i].unicode();
      // In "%n" the n (0x6E) becomes U+E06E, which the loop below turns back; '%' and digits are
      // left alone.
      if (c < 0x80 && QChar::isLetter(c)) sheltered[i] = QChar(char16_t(kShelter + c));
    }
  }
  QString out = QString::fromStdString(orv::i18n::pseudo_text(sheltered.toStdString()));
  for (QChar& c : out) {
    if (c.unicode() >= kShelter && c.unicode() < kShelter + 0x80) c = QChar(char16_t(c.unicode() - kShelter));
  }
  return out;
}

QString PseudoTranslator::translate(const char*, const char* source_text, const char*, int) const {
  // A null string tells Qt that there is no translation.
  if (!source_text || !*source_text) return {};
  return pseudo_ui_text(QString::fromUtf8(source_text));
}

bool install_toolkit_translations(const QString& tag) {
  if (g_toolkit) {
    QCoreApplication::removeTranslator(g_toolkit.get());
    g_toolkit.reset();
  }
  if (tag.isEmpty() || tag == u"en" || tag == u"qps") return false;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QStringLiteral("qt_") + tag, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return false;
  QCoreApplication::installTranslator(translator.get());
  g_toolkit = std::move(translator);
  return true;
}

bool install_ui_translations(const QString& tag) {
  // Its result is ignored: the return value speaks for the markup's translator only.
  install_toolkit_translations(tag);
  if (g_installed) {
    QCoreApplication::removeTranslator(g_installed.get());
    g_installed.reset();
  }
  std::unique_ptr<QTranslator> translator;
  if (tag == u"qps") {
    translator = std::make_unique<PseudoTranslator>();
  } else if (!tag.isEmpty() && tag != u"en") {
    translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral(":/orvanel/i18n/orvanel_ui_%1.qm").arg(tag))) return false;
  } else {
    return false;
  }
  QCoreApplication::installTranslator(translator.get());
  // Moving the pointer doesn't move the translator, so the address given to the application stays
  // valid.
  g_installed = std::move(translator);
  return true;
}

// The environment variable wins only if it names a known language; otherwise the current language
// is given.
QString ui_language() {
  const auto env = orv::sys::env_nonempty("ORVANEL_LANG");
  if (env && orv::i18n::find_language(*env)) return QString::fromStdString(*env);
  const std::string_view current = orv::i18n::current_language();
  return QString::fromUtf8(current.data(), static_cast<qsizetype>(current.size()));
}

}  // namespace orv::ui
