// A samples page on its own, in a language, with the user's samples in an
// empty temporary folder of each test.
#pragma once

#include "checkwait.h"
#include "environmentguard.h"
#include "languageguard.h"
#include "samplespage.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class SamplesPageTest : public ::testing::Test
{
protected:
    explicit SamplesPageTest(bool english = true) : language(english) {}

    SamplesPage &page()
    {
        if (!pagePtr) {
            pagePtr = std::make_unique<SamplesPage>();
            pagePtr->resize(1300, 800);
        }
        return *pagePtr;
    }

    template <class W> W *child(const char *name)
    {
        W *w = page().findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QListWidget *gallery() { return child<QListWidget>("samplesGallery"); }
    QListWidget *sections() { return child<QListWidget>("samplesSections"); }
    QLineEdit *search() { return child<QLineEdit>("samplesSearch"); }
    // The Check's part of the card, once the Check of its task has spoken.
    QLabel *checkLabel()
    {
        waitForCheck(page().cardCheck());
        return child<QLabel>("sampleCheck");
    }
    QLabel *kernelLabel() { return child<QLabel>("sampleKernel"); }

    // The entry keys the gallery shows, top to bottom.
    QStringList galleryKeys()
    {
        QStringList keys;
        for (int row = 0; row < gallery()->count(); ++row)
            keys << page().entryList().at(gallery()->item(row)->data(Qt::UserRole).toInt()).key;
        return keys;
    }
    int sectionRow(const QString &key)
    {
        for (int row = 0; row < sections()->count(); ++row)
            if (sections()->item(row)->data(Qt::UserRole).toString() == key)
                return row;
        return -1;
    }
    // Makes the sample's tile current, as a click on it does.
    void showSample(const QString &key)
    {
        search()->clear();
        sections()->setCurrentRow(0);
        const int row = int(galleryKeys().indexOf(key));
        ASSERT_GE(row, 0) << key.toStdString();
        gallery()->setCurrentRow(row);
        ASSERT_EQ(page().entryList().at(page().currentEntry()).key, key);
    }

    LanguageGuard language;
    QTemporaryDir userDir;
    EnvironmentGuard userSamples{"UXDR_USER_SAMPLES", userDir.path().toLocal8Bit()};
    std::unique_ptr<SamplesPage> pagePtr;
};
