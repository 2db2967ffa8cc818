#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class AppStoreView;
class DisclosureSection;
class LineLimitedLabel;
class QLabel;
class QPushButton;
class QVBoxLayout;

// Step 4 of the publishing sheet: the store texts the agent wrote, one closed section per
// language with every field, its length against the store's limit and a copy button.
class TextsStep : public QWidget
{
    Q_OBJECT

public:
    explicit TextsStep(AppStoreView *view, QWidget *parent = nullptr);

    void sync();

    QList<DisclosureSection *> sections() const;

private:
    struct FieldView
    {
        QString id;
        QLabel *counter = nullptr;
        LineLimitedLabel *text = nullptr;
    };
    struct Section
    {
        QString language;
        DisclosureSection *widget = nullptr;
        QList<FieldView> fields;
    };

    Section makeSection(const QString &language);
    void fill(Section &section);

    AppStoreView *m_view;
    QVBoxLayout *m_sectionsLayout = nullptr;
    QList<Section> m_sections;
    QPushButton *m_write = nullptr;
    QPushButton *m_reveal = nullptr;
    QLabel *m_privacy = nullptr;
};
