#include "ui/TextInputItem.h"

#include <QContextMenuEvent>
#include <QGraphicsSceneContextMenuEvent>

#include "base/Controls.h"
#include "ui/Theme.h"

namespace velmora {

StageLineEdit::StageLineEdit(QWidget* parent) : QLineEdit(parent) {
    setAttribute(Qt::WA_InputMethodEnabled);
}

void StageLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
}

TextInputItem::TextInputItem(TextValue* value, const QSizeF& size, Echo echo, QGraphicsItem* parent)
    : QGraphicsProxyWidget(parent), m_edit(new StageLineEdit), m_value(value) {
    m_edit->setStyleSheet(theme::widgetStyleSheet());
    m_edit->setFont(theme::uiFont(theme::kBodySize));
    m_edit->setFixedSize(size.toSize());
    m_edit->setFrame(false);
    if (echo == Echo::Password) {
        m_edit->setEchoMode(QLineEdit::Password);
        // Keep the typed text out of the input method's memory and out of any clipboard.
        m_edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData |
                                    Qt::ImhNoPredictiveText);
    }
    setWidget(m_edit);
    // A widget draws itself through a full render of its style on every repaint of the stage;
    // kept as a pixmap, it is drawn again only when it changed (typing, focus, the caret).
    setCacheMode(QGraphicsItem::DeviceCoordinateCache);

    if (m_value) {
        m_edit->setText(m_value->text());
        connect(m_value, &TextValue::textChanged, this, &TextInputItem::showModelText);
        connect(m_edit, &QLineEdit::textEdited, m_value, [value = m_value](const QString& text) {
            if (value)
                value->setText(text);
        });
    }
    connect(m_edit, &QLineEdit::returnPressed, this, &TextInputItem::submitted);
}

void TextInputItem::setPlaceholder(const QString& text) {
    m_edit->setPlaceholderText(text);
}

void TextInputItem::setReadOnly(bool readOnly) {
    m_edit->setReadOnly(readOnly);
}

void TextInputItem::showModelText(const QString& text) {
    if (m_edit->text() != text)
        m_edit->setText(text);
}

void TextInputItem::contextMenuEvent(QGraphicsSceneContextMenuEvent* event) {
    event->accept();
}

}  // namespace velmora
