#include "services/catalog/product_search_keys.h"

#include <mutex>
#include <vector>

namespace tandivo::catalog {

QString productSearchKey(const Product &p)
{
    // Separated by a character no typed query holds, so no match spans two codes.
    QString key = p.name.toLower();
    key += QLatin1Char('\n');
    key += p.sku.toLower();
    for (const QString &b : p.barcodes) {
        key += QLatin1Char('\n');
        key += b.toLower();
    }
    return key;
}

namespace {

// The keys with their snapshot: while anyone holds the keys, the snapshot
// lives, so no later snapshot can be taken for it.
struct KeyedSnapshot
{
    ProductList products;
    QStringList keys;
};

std::mutex heldLock;
// Sets someone may still hold (few: a screen or two each holds one).
std::vector<std::weak_ptr<const KeyedSnapshot>> held;

// Under heldLock.
std::shared_ptr<const KeyedSnapshot> heldFor(const ProductList &products)
{
    std::erase_if(held, [](const std::weak_ptr<const KeyedSnapshot> &w) { return w.expired(); });
    for (const std::weak_ptr<const KeyedSnapshot> &w : held) {
        if (std::shared_ptr<const KeyedSnapshot> one = w.lock(); one && one->products.sharesWith(products))
            return one;
    }
    return nullptr;
}

} // namespace

std::shared_ptr<const QStringList> productSearchKeys(const ProductList &products)
{
    {
        const std::lock_guard lock(heldLock);
        if (const std::shared_ptr<const KeyedSnapshot> one = heldFor(products))
            return {one, &one->keys};
    }
    auto made = std::make_shared<KeyedSnapshot>();
    made->products = products;
    made->keys.reserve(products.size());
    for (const Product &p : products)
        made->keys.append(productSearchKey(p));
    const std::lock_guard lock(heldLock);
    // Made twice at once: the first one made is the one shared.
    if (const std::shared_ptr<const KeyedSnapshot> one = heldFor(products))
        return {one, &one->keys};
    held.push_back(made);
    return {made, &made->keys};
}

} // namespace tandivo::catalog
