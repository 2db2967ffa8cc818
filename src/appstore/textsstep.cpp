#include "appstore/textsstep.h"

#include "appstore/appstore.h"
#include "appstore/appstoreview.h"
#include "appstore/sheetparts.h"
#include "appstore/storetexts.h"
#include "platform/characters.h"
#include "platform/l10n.h"
#include "platform/languagenames.h"
#include "widgets/disclosuresection.h"
#include "widgets/linelimitedlabel.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The description may run long; the other fields are short by their limits.
int shownLines(const QString &fieldID)
{
    return fieldID == QLatin1String("description") ? 6 : 2;
}

} // namespace

TextsStep::TextsStep(AppStoreView *view, QWidget *parent)
    : QWidget(parent)
    , m_view(view)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    m_sectionsLayout = new QVBoxLayout;
    m_sectionsLayout->setSpacing(10);
    column->addLayout(m_sectionsLayout);

    auto *buttons = new QHBoxLayout;
    m_write = SheetParts::button(QString(), this);
    m_write->setObjectName(QStringLiteral("writeTexts"));
    buttons->addWidget(m_write);
    m_reveal = SheetParts::button(Kestrova::tr("Im Finder zeigen"), this);
    m_reveal->setObjectName(QStringLiteral("showTexts"));
    buttons->addWidget(m_reveal);
    buttons->addStretch();
    column->addLayout(buttons);

    m_privacy = SheetParts::note(Kestrova::tr("Apple verlangt einen Link zu einer Datenschutzerklärung. Ich habe eine "
                                              "geschrieben (privacy.html). Ersetze darin CONTACT_EMAIL und stell sie "
                                              "auf eine Webseite, z. B. deine eigene."),
                                 Style::Text::caption, this);
    m_privacy->setObjectName(QStringLiteral("privacyNote"));
    column->addWidget(m_privacy);

    connect(m_write, &QPushButton::clicked, view, [view] { view->run([view] { return view->writeTexts(); }); });
    connect(m_reveal, &QPushButton::clicked, view, &AppStoreView::showTextsInFinder);
}

QList<DisclosureSection *> TextsStep::sections() const
{
    QList<DisclosureSection *> widgets;
    for (const Section &section : m_sections) {
        widgets << section.widget;
    }
    return widgets;
}

void TextsStep::sync()
{
    const Project &project = *m_view->project();
    const QStringList languages = AppStore::languages(project);
    m_write->setText(languages.isEmpty() ? Kestrova::tr("Texte schreiben") : Kestrova::tr("Neu schreiben"));
    m_reveal->setVisible(!languages.isEmpty());
    m_privacy->setVisible(QFileInfo::exists(QDir(AppStore::folder(project)).filePath(QStringLiteral("privacy.html"))));

    // a section that stays keeps whether it is open
    QList<Section> kept;
    for (const QString &language : languages) {
        auto it = std::find_if(m_sections.begin(), m_sections.end(),
                               [&](const Section &section) { return section.language == language; });
        if (it != m_sections.end()) {
            kept << *it;
            m_sections.erase(it);
        } else {
            kept << makeSection(language);
        }
    }
    for (const Section &gone : std::as_const(m_sections)) {
        delete gone.widget;
    }
    m_sections = kept;
    for (int i = 0; i < m_sections.size(); ++i) {
        if (m_sectionsLayout->indexOf(m_sections[i].widget) != i) {
            m_sectionsLayout->removeWidget(m_sections[i].widget);
            m_sectionsLayout->insertWidget(i, m_sections[i].widget);
        }
        fill(m_sections[i]);
    }
}

TextsStep::Section TextsStep::makeSection(const QString &language)
{
    Section section;
    section.language = language;
    section.widget = new DisclosureSection(LanguageNames::name(language), this);
    section.widget->setObjectName(QStringLiteral("texts-") + language);
    Style::setFont(section.widget->header(), Style::Text::body);

    auto *fields = new QVBoxLayout(section.widget->content());
    fields->setContentsMargins(0, 6, 0, 0);
    fields->setSpacing(10);
    for (const AppStore::Field &field : AppStore::fields()) {
        auto *block = new QVBoxLayout;
        block->setSpacing(3);
        auto *line = new QHBoxLayout;
        QLabel *title = SheetParts::label(field.title, Style::Text::caption, section.widget->content());
        QFont bold = title->font();
        bold.setWeight(QFont::Bold);
        title->setFont(bold);
        line->addWidget(title);
        QLabel *counter = SheetParts::label(QString(), Style::Text::caption, section.widget->content());
        counter->setObjectName(QStringLiteral("counter-") + field.id);
        counter->setFont(Style::tabularFigures(counter->font()));
        line->addWidget(counter);
        line->addStretch();
        QToolButton *copy = SheetParts::borderlessButton(Kestrova::tr("Kopieren"), QStringLiteral("doc.on.doc"),
                                                         section.widget->content());
        copy->setObjectName(QStringLiteral("copy-") + field.id);
        copy->setAccessibleName(Kestrova::tr("%1 kopieren").arg(field.title));
        Style::setFont(copy, Style::Text::caption);
        copy->setIconSize(QSize(12, 12));
        line->addWidget(copy);
        block->addLayout(line);

        auto *text = new LineLimitedLabel(shownLines(field.id), section.widget->content());
        text->setObjectName(QStringLiteral("text-") + field.id);
        Style::setFont(text, Style::Text::callout);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        text->setFocusPolicy(Qt::StrongFocus);
        text->setAccessibleName(field.title);
        block->addWidget(text);
        fields->addLayout(block);

        // copies what the field shows now, read with the last redraw
        connect(copy, &QToolButton::clicked, text, [text] { AppStoreView::copy(text->text()); });
        section.fields << FieldView{field.id, counter, text};
    }
    return section;
}

void TextsStep::fill(Section &section)
{
    const Project &project = *m_view->project();
    for (int i = 0; i < section.fields.size(); ++i) {
        const FieldView &view = section.fields[i];
        const AppStore::Field &field = AppStore::fields().at(i);
        const QString text = AppStore::text(project, section.language, view.id);
        const qsizetype count = Characters::count(text);
        view.counter->setText(QStringLiteral("%1/%2").arg(count).arg(field.limit));
        SheetParts::setTint(view.counter, count > field.limit ? Tint::orange : Tint::secondary);
        view.text->setText(text);
        view.text->setVisible(!text.isEmpty());
    }
}
