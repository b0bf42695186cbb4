// The markup's own texts in the offered languages and the pseudo-language,
// and a complete .ts file for every language.
#include "ui/translations.h"
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QProcess>
#include <QTemporaryDir>
#include "markup.h"
#include "ui/window_engine.h"

namespace orv::ui {
namespace {

// Checks the interface texts at several depths: the pseudo-language rule as a plain function, the
// texts that widgets show, the toolkit's own strings, and the .ts files compared with a fresh
// extraction from the sources. Installed translations belong to the whole process, so a test that
// switches language goes back to "en" at its end. The language has to be installed before a widget
// is built, since each lookup builds its widgets anew and reads them once.
TEST(Translations, PseudoTextFollowsTheRuleAndKeepsPlaceholders) {
  struct Case {
    const char* english;
    const char* pseudo;
  };
  // The tildes grow with the text: "OK" gets one, the 16 characters of "Include this one" get six.
  // Placeholders stay unaccented, or argument substitution would no longer find them.
  const Case cases[] = {
      {"mixed", "[ɱîẋéđ ~~]"},
      {"Include this one", "[Îñçļûđé ţĥîš öñé ~~~~~~]"},
      {"OK", "[ÖĶ ~]"},
      {"Cancel", "[Çåñçéļ ~~]"},
      {"%1 of %2", "[%1 öƒ %2 ~~~]"},
      {"%n items", "[%n îţéɱš ~~~]"},
      {"%L1 left", "[%L1 ļéƒţ ~~~]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    EXPECT_EQ(pseudo_ui_text(QString::fromUtf8(c.english)), QString::fromUtf8(c.pseudo));
  }
}

// Evaluates a QML expression with an IncludeRow (`include`) and a Mixed CheckBox (`box`) in scope.
// The expression is pasted in unescaped, so it must be valid QML.
QString widget_text(const QByteArray& expression) {
  // Declared before the object so that it is destroyed after it.
  auto engine = new_window_engine();
  auto object = make_markup(*engine, kMarkupImports + ("Item { property string value: " + expression +
                                                       "\n IncludeRow { id: include }\n CheckBox { id: box; state: "
                                                       "CheckState.Mixed } }"));
  // Markup that fails to build gives an empty string, which no case expects.
  return object ? object->property("value").toString() : QString();
}

TEST(Translations, WidgetsShowTheirOwnTextsInTheLanguage) {
  struct Case {
    const char* tag;
    const char* include;
    const char* mixed;
    const char* save;
  };
  // "xx" stands for a tag without translations, which falls back to the English source texts.
  const Case cases[] = {
      {"en", "Include this one", "mixed", "Save"},
      {"de", "Dieses einbeziehen", "gemischt", "Speichern"},
      {"ja", "これを含める", "混在", "保存"},
      {"qps", "[Îñçļûđé ţĥîš öñé ~~~~~~]", "[ɱîẋéđ ~~]", "[Šåṽé ~]"},
      {"xx", "Include this one", "mixed", "Save"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    install_ui_translations(c.tag);
    EXPECT_EQ(widget_text("include.label"), QString::fromUtf8(c.include));
    EXPECT_EQ(widget_text("box.accessible_description"), QString::fromUtf8(c.mixed));
    EXPECT_EQ(widget_text("MainState.prompt_ok_text"), QString::fromUtf8(c.save));
  }
  install_ui_translations("en");
}

// The toolkit's own texts (its dialogs' buttons, the text fields' menus) come
// from the toolkit's translations of the language, one language at a time.
TEST(Translations, TheToolkitsOwnTextsFollowTheLanguage) {
  struct Case {
    const char* tag;
    bool installed;
    const char* save;
    const char* cancel_yes;  // QPlatformTheme's "&Yes"
  };
  const Case cases[] = {
      {"de", true, "Speichern", "&Ja"},
      {"fr", true, "Enregistrer", nullptr},
      {"es", true, "Guardar", nullptr},
      {"pt_BR", true, "Salvar", nullptr},
      {"ja", true, "保存", nullptr},
      {"zh_CN", true, "保存", nullptr},
      // English, the pseudo-language and a language the program lacks: the toolkit's English.
      {"en", false, "Save", "&Yes"},
      {"qps", false, "Save", "&Yes"},
      {"xx", false, "Save", "&Yes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // False must still drop the previous language: "en" follows "zh_CN" here, and "Save" has to
    // read "Save" again, not "保存".
    EXPECT_EQ(install_toolkit_translations(c.tag), c.installed);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Save"), QString::fromUtf8(c.save));
    // A null entry skips this check for that language.
    if (c.cancel_yes) {
      EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QString::fromUtf8(c.cancel_yes));
    }
  }
  // The markup's language brings the toolkit's along.
  install_ui_translations("de");
  // The loop ended on "xx" with English texts, so "Speichern" can only come from the call above.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Save"), QStringLiteral("Speichern"));
  install_ui_translations("en");
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Save"), QStringLiteral("Save"));
}

// Every text of the markup (qsTr) and of the globals' initial values has a
// finished translation in every .ts file.
TEST(Translations, EveryTextHasAnEntryInEveryLanguage) {
  QTemporaryDir dir;
  const QString found = dir.filePath("found.ts");
  QProcess lupdate;
  lupdate.start(ORV_LUPDATE, {"-silent", "-extensions", "qml,cpp,h", ORV_SOURCE_DIR "/src/ui",
                              ORV_BINARY_DIR "/src/ui/gen", "-ts", found});
  // Also false when lupdate can't be started, so the exit code is read only after a real run.
  ASSERT_TRUE(lupdate.waitForFinished(60000));
  ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
  // Returns "context|source" keys, such as "CheckBox|mixed", so the same text in two contexts
  // needs two entries.
  auto messages = [](const QString& path, bool finished_only) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QDomDocument doc;
    doc.setContent(&file);
    QSet<QString> out;
    const QDomNodeList contexts = doc.elementsByTagName("context");
    for (int i = 0; i < contexts.size(); ++i) {
      const QString name = contexts.at(i).firstChildElement("name").text();
      for (QDomElement m = contexts.at(i).firstChildElement("message"); !m.isNull();
           m = m.nextSiblingElement("message")) {
        const QDomElement tr = m.firstChildElement("translation");
        // An entry that is present but empty or marked unfinished counts as missing.
        if (finished_only && (tr.text().isEmpty() || tr.attribute("type") == "unfinished")) continue;
        out.insert(name + "|" + m.firstChildElement("source").text());
      }
    }
    return out;
  };
  // The fresh extraction holds no translations yet, so its unfinished entries are kept.
  const QSet<QString> needed = messages(found, false);
  // Two known texts prove that the scan found something; an empty set would let the loop below
  // pass without checking anything.
  EXPECT_TRUE(needed.contains("CheckBox|mixed"));
  EXPECT_TRUE(needed.contains("MainState|Save"));
  const QStringList languages = {"de", "es", "fr", "ja", "pt_BR", "zh_CN"};
  for (const QString& tag : languages) {
    SCOPED_TRACE(tag.toStdString());
    const QSet<QString> have = messages(ORV_SOURCE_DIR "/src/ui/i18n/orvanel_ui_" + tag + ".ts", true);
    // Checked one way only: entries in a .ts file that the sources no longer use don't fail.
    for (const QString& m : needed) EXPECT_TRUE(have.contains(m)) << m.toStdString();
  }
}

}  // namespace
}  // namespace orv::ui
