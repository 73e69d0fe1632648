#include "reportui/designerprompts.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace rpt {

DesignerPrompts::SaveAnswer DesignerPrompts::askSaveChanges(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Question, QString(), text, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                    parent);
    box.setDefaultButton(QMessageBox::Save);
    box.button(QMessageBox::Save)->setText(QStringLiteral("Salveaza"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("Nu salva"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Renunta"));
    switch (box.exec()) {
    case QMessageBox::Save: return SaveAnswer::Save;
    case QMessageBox::Discard: return SaveAnswer::Discard;
    default: return SaveAnswer::Cancel;
    }
}

QString DesignerPrompts::openFileName(QWidget* parent, const QString& directory, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, QString(), directory, filter);
}

QString DesignerPrompts::saveFileName(QWidget* parent, const QString& directory, const QString& fileName,
                                      const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, QString(), QDir(directory).filePath(fileName), filter);
}

QString DesignerPrompts::pictureFileName(QWidget* parent, const QString& directory)
{
    return QFileDialog::getOpenFileName(parent, QString(), directory,
                                        QStringLiteral("Imagini (*.bmp *.jpg *.jpeg *.png *.gif);;Toate fisierele (*)"));
}

void DesignerPrompts::showError(QWidget* parent, const QString& text)
{
    QMessageBox::critical(parent, QString(), text);
}

} // namespace rpt
