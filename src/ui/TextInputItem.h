#pragma once

#include <QGraphicsProxyWidget>
#include <QLineEdit>
#include <QPointer>

namespace velmora {

class TextValue;

// A line edit that never opens a menu of its own.
class StageLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit StageLineEdit(QWidget* parent = nullptr);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};

// A text field on the stage: a proxied line edit bound both ways to a model's TextValue. Typing
// writes the model; the model writing (clearing a password field, say) updates the field.
class TextInputItem : public QGraphicsProxyWidget {
    Q_OBJECT
public:
    enum class Echo { Normal, Password };

    TextInputItem(TextValue* value, const QSizeF& size, Echo echo = Echo::Normal,
                  QGraphicsItem* parent = nullptr);

    QLineEdit* lineEdit() const { return m_edit; }
    void setPlaceholder(const QString& text);
    void setReadOnly(bool readOnly);

signals:
    void submitted();  // Return pressed

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;

private:
    void showModelText(const QString& text);

    StageLineEdit* m_edit;
    QPointer<TextValue> m_value;
};

}  // namespace velmora
