/*
 * Joins pieces greedily, each pass attaching the one whose end is nearest to either end of the
 * chain. Distance never refuses a join: the widest gap goes into maxGap for the caller to judge.
 */
#include "canvasmerge.h"

#include <QLineF>

#include <algorithm>

namespace {

double dist(QPointF a, QPointF b)
{
    return QLineF(a, b).length();
}

} // namespace

StitchedChain stitchChains(QList<QList<QPointF>> pieces, double tol)
{
    StitchedChain result;
    if (pieces.isEmpty())
        return result;
    QList<QPointF> chain = pieces.takeFirst();
    while (!pieces.isEmpty()) {
        int best = -1, join = 0;
        double bestD = 0;
        for (int i = 0; i < pieces.size(); ++i) {
            const QList<QPointF> &p = pieces[i];
            if (p.isEmpty() || chain.isEmpty())
                continue;
            const double d[4] = {dist(chain.last(), p.first()), dist(chain.last(), p.last()),
                                 dist(chain.first(), p.last()), dist(chain.first(), p.first())};
            for (int k = 0; k < 4; ++k) {
                // The strict comparison leaves ties with the earlier piece and, within a piece,
                // with appending.
                if (best < 0 || d[k] < bestD) {
                    best = i;
                    join = k;
                    bestD = d[k];
                }
            }
        }
        if (best < 0) {
            // Empty pieces add nothing.
            chain << pieces.takeFirst();
            continue;
        }
        QList<QPointF> piece = pieces.takeAt(best);
        // Odd codes pair last with last or first with first, so the piece has to be turned round
        // to run on in the chain's direction.
        if (join == 1 || join == 3)
            std::reverse(piece.begin(), piece.end());
        result.maxGap = std::max(result.maxGap, bestD);
        if (join < 2) {
            if (dist(piece.first(), chain.last()) <= tol)
                piece.removeFirst();
            chain << piece;
        } else {
            if (dist(piece.last(), chain.first()) <= tol)
                piece.removeLast();
            chain = piece + chain;
        }
    }
    // Four points A, B, C, A close into a triangle of three; a shorter chain would leave fewer
    // than three corners.
    if (chain.size() > 3 && dist(chain.first(), chain.last()) <= tol) {
        chain.removeLast();
        result.closed = true;
    }
    result.points = chain;
    return result;
}
