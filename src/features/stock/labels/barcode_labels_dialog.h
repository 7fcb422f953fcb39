#pragma once

// "Barcodes & labels": every product with its barcode, ticked with a number
// of copies, printed as one page per label of the chosen size (turned when
// asked) through the browser; products without a barcode get one from the
// service. Products come from the local catalogue.
//
//     QCoro::Task<std::optional<int>> showing = ui::showDialog(new BarcodeLabelsDialog(scope, this));
//
// Object names: "barcodeLabelsDialog", "missingBox", "generateBarcodes", "labelSearch",
// "noBarcodeChip", "labelList", "labelSize", "labelWidth", "labelHeight", "rotateLabel",
// "pageText", "printName", "printPrice", "printsText", "labelCount", "sizeError",
// "printHelp", "closeLabels", "printLabels".

#include "services/stock/label_choice.h"
#include "shared/ui/dialog_frame.h"

#include <QCoro/QCoroTask>

class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTableView;

namespace tandivo {
class AppScope;
}

namespace tandivo::ui {
class HBox;
class Notice;
class SearchField;
} // namespace tandivo::ui

namespace tandivo::stock {

class LabelRowsModel;

class BarcodeLabelsDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    BarcodeLabelsDialog(AppScope &scope, QWidget *parent);

    QCoro::Task<> load();
    QCoro::Task<> generate();
    QCoro::Task<> print();
    // The page as it would print now.
    QString buildHtml() const;

    bool isLoading() const { return m_loading; }
    bool isGenerating() const { return m_generating; }
    LabelChoice &choice() { return m_choice; }
    LabelRowsModel *rowsModel() const { return m_model; }
    // Shows the rows again after a change made from outside the dialog's controls.
    void refresh();

private:
    QWidget *buildBody();
    // The parts of the body, top to bottom; each row is laid out by buildBody.
    ui::HBox buildMissingRow(QWidget *page);
    ui::HBox buildSearchRow(QWidget *page);
    void buildList(QWidget *page);
    ui::HBox buildSizeRow(QWidget *page);
    ui::HBox buildPrintRow(QWidget *page);
    QWidget *buildHelp(QWidget *page);
    // Hands the new codes to the till's catalogue.
    QCoro::Task<> storeCodes(QList<std::pair<QString, QString>> codes);
    void showRows();

    AppScope &m_scope;
    LabelChoice m_choice;
    LabelRowsModel *m_model;
    QStackedWidget *m_stack = nullptr;
    ui::Notice *m_missingBox = nullptr;
    QPushButton *m_generateButton = nullptr;
    ui::SearchField *m_search = nullptr;
    QPushButton *m_noBarcode = nullptr;
    QStackedWidget *m_listStack = nullptr;
    QTableView *m_list = nullptr;
    QComboBox *m_size = nullptr;
    QLineEdit *m_width = nullptr;
    QLineEdit *m_height = nullptr;
    QLabel *m_pageText = nullptr;
    QLabel *m_printsText = nullptr;
    QLabel *m_labelCount = nullptr;
    QLabel *m_sizeError = nullptr;
    QLabel *m_paperLine = nullptr;
    bool m_loading = true;
    bool m_generating = false;
    bool m_printing = false;
};

} // namespace tandivo::stock
