// The find box on Linux: a small dialog of its own beside the window, with
// the fields of the Windows Find dialog. Escape closes it, Enter finds the
// next match; each field and button carries a name for assistive technology.
#include "platform/dialog/FindBox.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <map>

#include "platform/dialog/DialogBase.h"
#include "platform/qt/DialogWidgets.h"

namespace {

class FindDialog : public QDialog {
  public:
    FindDialog(QWidget* window, const FindRequest& start, FindBoxEvents events)
        : QDialog(window), m_events(std::move(events)) {
        setObjectName("findBox");
        setWindowTitle(tr("Find"));
        setAccessibleName(tr("Find"));
        setAttribute(Qt::WA_DeleteOnClose);
        setModal(false);

        auto* label = new QLabel(tr("Fi&nd what:"), this);
        m_text = new QLineEdit(QString::fromStdWString(start.text), this);
        m_text->setObjectName("findText");
        m_text->setAccessibleName(tr("Find what"));
        label->setBuddy(m_text);
        m_matchCase = new QCheckBox(tr("Match &case"), this);
        m_matchCase->setObjectName("findMatchCase");
        m_matchCase->setAccessibleName(tr("Match case"));
        m_matchCase->setChecked(start.matchCase);
        m_up = new QRadioButton(tr("&Up"), this);
        m_up->setObjectName("findUp");
        m_up->setAccessibleName(tr("Up"));
        m_down = new QRadioButton(tr("&Down"), this);
        m_down->setObjectName("findDown");
        m_down->setAccessibleName(tr("Down"));
        (start.forward ? m_down : m_up)->setChecked(true);
        auto* next = new QPushButton(tr("&Find Next"), this);
        next->setObjectName("findNext");
        next->setAccessibleName(tr("Find Next"));
        next->setDefault(true);
        auto* close = new QPushButton(tr("Close"), this);
        close->setObjectName("findClose");
        close->setAccessibleName(tr("Close"));

        auto* field = new QHBoxLayout;
        field->addWidget(label);
        field->addWidget(m_text);
        auto* options = new QHBoxLayout;
        options->addWidget(m_matchCase);
        options->addStretch();
        options->addWidget(m_up);
        options->addWidget(m_down);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(next);
        buttons->addWidget(close);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(field);
        layout->addLayout(options);
        layout->addLayout(buttons);

        connect(next, &QPushButton::clicked, this, [this] {
            if (m_events.findNext && !m_text->text().isEmpty()) m_events.findNext(Request());
        });
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
        // Escape rejects, as the close box does: either way the box is gone.
        connect(this, &QDialog::finished, this, [this] {
            if (m_events.closed) m_events.closed();
        });
    }

    void Forget() {
        m_events = {};
        close();
    }

  private:
    FindRequest Request() const {
        return FindRequest{m_text->text().toStdWString(), m_matchCase->isChecked(),
                           m_down->isChecked()};
    }

    FindBoxEvents m_events;
    QLineEdit* m_text = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QRadioButton* m_up = nullptr;
    QRadioButton* m_down = nullptr;
};

// One box per window at most.
std::map<const CDialogBase*, QPointer<FindDialog>>& Boxes() {
    static std::map<const CDialogBase*, QPointer<FindDialog>> boxes;
    return boxes;
}

}  // namespace

bool OpenFindBox(CDialogBase& owner, const FindRequest& start, FindBoxEvents events) {
    QWidget* window = DialogWindowWidget(owner);
    if (!window || !owner.IsWindowAlive()) return false;
    QPointer<FindDialog>& box = Boxes()[&owner];
    if (!box) {
        box = new FindDialog(window, start, std::move(events));
        box->show();
    }
    box->raise();
    box->activateWindow();
    if (auto* field = box->findChild<QLineEdit*>("findText")) {
        field->setFocus();
        field->selectAll();
    }
    return true;
}

bool IsFindBoxOpen(const CDialogBase& owner) {
    const auto found = Boxes().find(&owner);
    return found != Boxes().end() && found->second && found->second->isVisible();
}

void CloseFindBox(CDialogBase& owner) {
    const auto found = Boxes().find(&owner);
    if (found == Boxes().end()) return;
    if (found->second) found->second->Forget();
    Boxes().erase(found);
}
