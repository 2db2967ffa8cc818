#include "appstore/storetexts.h"

#include "platform/l10n.h"
#include "platform/textfiles.h"

#include <QDir>
#include <QFileInfo>

namespace AppStore {

namespace {

QList<Field> makeFields()
{
    struct Row
    {
        const char *id;
        const char *title;
        int limit;
    };
    static const Row rows[] = {
        {"name", QT_TRANSLATE_NOOP("Kestrova", "Name"), 30},
        {"subtitle", QT_TRANSLATE_NOOP("Kestrova", "Untertitel"), 30},
        {"promotional_text", QT_TRANSLATE_NOOP("Kestrova", "Werbetext"), 170},
        {"description", QT_TRANSLATE_NOOP("Kestrova", "Beschreibung"), 4000},
        {"keywords", QT_TRANSLATE_NOOP("Kestrova", "Schlüsselwörter"), 100},
    };
    QList<Field> result;
    for (const Row &row : rows) {
        result.append({QString::fromLatin1(row.id), Kestrova::tr(row.title), row.limit});
    }
    return result;
}

} // namespace

const QList<Field> &fields()
{
    // built once, so the titles stay in the language they were first looked up in
    static const QList<Field> table = makeFields();
    return table;
}

QString storeTextsPrompt()
{
    return QStringLiteral(
        "Write the App Store texts for this app, for every language its UI supports (check "
        ".kestrova/screenshots.json or the localizations; at least the language the person writes in). For each "
        "language code create `appstore/<lang>/` with these plain-text files: name.txt (max 30 characters), "
        "subtitle.txt (max 30), promotional_text.txt (max 170), description.txt (max 4000; friendly, concrete, short "
        "paragraphs, no ALL CAPS, no claims the app can't keep), keywords.txt (max 100 characters, comma-separated, "
        "no spaces after commas, don't repeat words from the name). Use natural, gender-neutral language. Also write "
        "`appstore/privacy.html`: a short, honest privacy policy in those languages that matches what the code really "
        "does (e.g. data stays on the device), contact placeholder `CONTACT_EMAIL`. Also write "
        "`appstore/review_notes.txt` (English) with anything App Review needs to know. Don't change the app's code.");
}

QCoro::Task<> writeTexts(AskSilently ask)
{
    const QString request = storeTextsPrompt();
    co_await ask(request);
}

QStringList languages(const Project &project)
{
    const QDir dir(folder(project));
    QStringList result;
    for (const QString &name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted)) {
        if (QFileInfo::exists(dir.filePath(name + QStringLiteral("/name.txt")))) {
            result << name;
        }
    }
    result.sort(Qt::CaseSensitive);
    return result;
}

QString text(const Project &project, const QString &language, const QString &fieldID)
{
    const QString path = QDir(folder(project)).filePath(language + QLatin1Char('/') + fieldID + QStringLiteral(".txt"));
    return TextFiles::readUtf8ForShowing(path).value_or(QString()).trimmed();
}

} // namespace AppStore
