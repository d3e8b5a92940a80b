#pragma once

#include <QHeaderView>
#include <QList>
#include <QString>

namespace korvo {

// A horizontal header of two rows: a band spans several neighbouring columns with one caption
// in the upper row, and its columns show their own captions in the lower row; a column in no
// band shows its caption over both rows.
class BandedHeader : public QHeaderView
{
public:
    struct Band
    {
        int first = 0;   // the band's first column
        int count = 0;   // how many columns it spans
        QString caption;
    };

    explicit BandedHeader(QWidget *parent = nullptr);

    void setBands(const QList<Band> &bands);
    const QList<Band> &bands() const { return m_bands; }
    // The band of a column, or nullptr.
    const Band *bandOf(int logicalIndex) const;

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    void paintCell(QPainter *painter, const QRect &rect, const QRect &clip, const QString &text,
                   int logicalIndex) const;

    QList<Band> m_bands;
};

}   // namespace korvo
