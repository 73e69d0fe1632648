/*
 * Default prompts: Qt message boxes and Qt's own non-native file dialogs, all with empty titles.
 */
#include "reportui/designerprompts.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace rpt {

DesignerPrompts::SaveAnswer DesignerPrompts::askSaveChanges(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Question, QString(), text, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                    parent);
    box.setDefaultButton(QMessageBox::Save);
    // Save is the default button; any answer other than Save or Discard, such as closing the box,
    // counts as Cancel.
    switch (box.exec()) {
    case QMessageBox::Save: return SaveAnswer::Save;
    case QMessageBox::Discard: return SaveAnswer::Discard;
    default: return SaveAnswer::Cancel;
    }
}

QString DesignerPrompts::openFileName(QWidget* parent, const QString& directory, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, QString(), directory, filter, nullptr, QFileDialog::DontUseNativeDialog);
}

QString DesignerPrompts::saveFileName(QWidget* parent, const QString& directory, const QString& fileName,
                                      const QString& filter)
{
    // The suggested name is joined to the directory to give the dialog's starting path.
    return QFileDialog::getSaveFileName(parent, QString(), QDir(directory).filePath(fileName), filter, nullptr,
                                        QFileDialog::DontUseNativeDialog);
}

QString DesignerPrompts::pictureFileName(QWidget* parent, const QString& directory)
{
    // The filter text is translatable; its last entry lets any file be picked, and loadPicture
    // checks that it decodes.
    return QFileDialog::getOpenFileName(parent, QString(), directory,
                                        QCoreApplication::translate("rpt::DesignerPrompts", "Pictures (*.bmp *.jpg *.jpeg *.png *.gif);;All files (*)"),
                                        nullptr, QFileDialog::DontUseNativeDialog);
}

void DesignerPrompts::showError(QWidget* parent, const QString& text)
{
    QMessageBox::critical(parent, QString(), text);
}

} // namespace rpt
