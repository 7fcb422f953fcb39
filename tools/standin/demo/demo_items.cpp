/*
 * Lists the demo shop's goods by hand and returns them as a vector. Each entry starts with name,
 * category, price, cost and unit, and chained setters add what differs from the defaults of
 * DemoItem. The order of the entries carries meaning, because product ids follow it: the
 * manufacturing demo expects the two bread loaves, entries 25 and 26, as prod-025 and prod-026. A
 * new product therefore belongs at the end, or at least after the loaves. Names matter as well,
 * since the hamper refers to its parts by name.
 */
#include "demo_items.h"

namespace tandivo::standin {

std::vector<DemoItem> demoItems()
{
    std::vector<DemoItem> v;
    // The explicit reference return type is needed: with a plain auto the lambda would return a
    // copy, and the chained setters would change that copy instead of the entry in the vector. The
    // reference holds only until the next add, which may reallocate the vector, so a chain has to
    // be finished within its own statement.
    auto add = [&v](const char *name, DemoCategory c, double price, double cost,
                    const char *unit) -> DemoItem & { return v.emplace_back(name, c, price, cost, unit); };
    // Shows the price forms side by side: 6.00 for one bottle, 5.70 in the trade tier from 6, 5.40
    // in the wholesale tier from 12, and a bundle of 24 for 126, which is 5.25 a bottle. The
    // bundle's second number is the total, not a unit price.
    add("Coca-Cola 500ml", kBeverages, 6.00, 4.20, "bottle")
        .by("Coca-Cola")
        .vat()
        .tier(kWholesale, 5.40, 12)
        .tier(kTrade, 5.70, 6)
        .bundle(24, 126)
        .stock(240);
    add("Fanta Orange 500ml", kBeverages, 6.00, 4.20, "bottle")
        .by("Coca-Cola")
        .vat()
        .tier(kWholesale, 5.40, 12)
        .tier(kTrade, 5.70, 6)
        .stock(180);
    add("Sprite 500ml", kBeverages, 6.00, 4.20, "bottle")
        .by("Coca-Cola")
        .vat()
        .tier(kWholesale, 5.40, 12)
        .stock(150);
    // The bundle of 24 comes to 192 / 24 = 8.00 a bottle, below the wholesale price of 8.20 that
    // starts at the same quantity.
    add("Malta Guinness 330ml", kBeverages, 9.00, 6.80, "bottle")
        .by("Guinness")
        .vat()
        .tier(kWholesale, 8.20, 24)
        .bundle(24, 192)
        .stock(96);
    add("Voltic Mineral Water 750ml", kBeverages, 3.50, 2.30, "bottle")
        .by("Voltic")
        .bundle(12, 36)
        .stock(300);
    add("Voltic Mineral Water 1.5L", kBeverages, 6.00, 4.00, "bottle").by("Voltic").bundle(6, 33).stock(120);
    add("Milo Chocolate Drink 400g", kBeverages, 48.00, 39.00, "tin").by("Nestle").expiry(365).stock(36);
    add("Nescafe Classic 200g", kBeverages, 65.00, 52.00, "jar").by("Nestle").expiry(540).stock(24);
    add("Lipton Yellow Label Tea 100 Bags", kBeverages, 38.00, 30.00, "box").by("Lipton").stock(30);
    add("Ceres Orange Juice 1L", kBeverages, 32.00, 25.00, "carton").by("Ceres").expiry(270).stock(48);
    add("Royal Aroma Jasmine Rice 5kg", kGroceries, 145.00, 118.00, "bag")
        .by("Royal Aroma")
        .tier(kWholesale, 135.00, 10)
        .tier(kTrade, 140.00, 5)
        .stock(60);
    // Small goods have large bundles: 50 sachets for 135 make 2.70 each against 3.00 singly.
    add("Gino Tomato Paste 70g", kGroceries, 3.00, 2.10, "sachet").by("Gino").bundle(50, 135).stock(500);
    add("Frytol Vegetable Oil 1L", kGroceries, 42.00, 34.00, "bottle")
        .by("Frytol")
        .tier(kWholesale, 38.50, 12)
        .stock(72);
    add("Ideal Evaporated Milk 160g", kGroceries, 8.50, 6.50, "tin")
        .by("Ideal")
        .expiry(365)
        .bundle(48, 384)
        .stock(192);
    add("Peak Full Cream Milk Powder 400g", kGroceries, 62.00, 50.00, "tin").by("Peak").expiry(540).stock(40);
    // Tier and bundle both start at 40 packs: 3.60 each in the wholesale tier, 140 / 40 = 3.50
    // each in the bundle.
    add("Indomie Chicken Noodles 70g", kGroceries, 4.00, 2.80, "pack")
        .by("Indomie")
        .tier(kWholesale, 3.60, 40)
        .bundle(40, 140)
        .stock(400);
    add("St Louis Sugar Cubes 500g", kGroceries, 22.00, 17.00, "box").by("St Louis").stock(50);
    add("Titus Sardines 125g", kGroceries, 14.00, 10.50, "tin").by("Titus").expiry(720).stock(120);
    // Without by() the brand stays an empty string, and without vat() the item stays untaxed, as
    // with most of the groceries.
    add("Gari Fine 1kg", kGroceries, 15.00, 11.00, "bag").stock(80);
    add("Golden Penny Spaghetti 500g", kGroceries, 16.00, 12.00, "pack").by("Golden Penny").stock(100);
    add("Maggi Star Seasoning Cubes 100pcs", kGroceries, 25.00, 19.00, "pack").by("Maggi").stock(60);
    add("Kellogg's Corn Flakes 500g", kGroceries, 55.00, 44.00, "box").by("Kellogg's").expiry(365).stock(20);
    add("Blue Band Margarine 250g", kGroceries, 18.00, 13.50, "tub").by("Blue Band").expiry(180).stock(45);
    add("Fresh Eggs Crate of 30", kGroceries, 75.00, 62.00, "crate").expiry(21).stock(25);
    // Entry 25, used as prod-025 by the manufacturing demo for its white loaf recipes. The hamper
    // below also names it, so a new name has to be changed there too.
    add("Butter Bread Loaf", kBakery, 20.00, 14.00, "loaf").expiry(5).stock(30);
    // Entry 26, used as prod-026 by the manufacturing demo for its sweet loaf recipe.
    add("Sugar Bread Loaf", kBakery, 18.00, 12.50, "loaf").expiry(5).stock(30);
    add("Omo Washing Powder 1kg", kHousehold, 35.00, 27.00, "bag").by("Omo").vat().stock(60);
    add("Key Soap Bar 200g", kHousehold, 7.00, 5.00, "bar").by("Key").vat().bundle(6, 39).stock(200);
    add("Sunlight Dishwashing Liquid 750ml", kHousehold, 25.00, 19.00, "bottle")
        .by("Sunlight")
        .vat()
        .stock(48);
    add("Softcare Toilet Tissue 10 Rolls", kHousehold, 45.00, 35.00, "pack").by("Softcare").vat().stock(40);
    add("Rambo Insecticide Spray 300ml", kHousehold, 38.00, 29.00, "can").by("Rambo").vat().stock(30);
    add("Duracell AA Batteries 4 Pack", kHousehold, 30.00, 22.00, "pack").by("Duracell").vat().stock(50);
    add("Mosquito Coils Box of 10", kHousehold, 12.00, 8.50, "box").vat().stock(70);
    add("Pepsodent Toothpaste 140g", kPersonalCare, 16.00, 12.00, "tube").by("Pepsodent").vat().stock(80);
    add("Geisha Beauty Soap 125g", kPersonalCare, 8.00, 6.00, "bar")
        .by("Geisha")
        .vat()
        .bundle(3, 21)
        .stock(150);
    add("Nivea Body Lotion 400ml", kPersonalCare, 72.00, 58.00, "bottle").by("Nivea").vat().stock(24);
    add("Always Ultra Pads 8", kPersonalCare, 22.00, 16.50, "pack").by("Always").vat().stock(60);
    add("Vaseline Petroleum Jelly 250ml", kPersonalCare, 28.00, 21.00, "jar").by("Vaseline").vat().stock(36);
    add("Paracetamol 500mg Tablets x24", kPharmacy, 10.00, 6.00, "pack").expiry(1095).stock(100);
    add("Vitamin C 1000mg Effervescent x20", kPharmacy, 35.00, 26.00, "tube").expiry(730).stock(40);
    add("Oral Rehydration Salts Sachet", kPharmacy, 2.50, 1.50, "sachet").expiry(730).stock(200);
    // The one pharmacy item with vat(); the tax is set item by item and does not follow from the
    // category.
    add("Dettol Antiseptic Liquid 500ml", kPharmacy, 45.00, 35.00, "bottle")
        .by("Dettol")
        .vat()
        .expiry(1095)
        .stock(30);
    // The argument of serial() is the warranty in months, 12 here, and not a number of pieces; the
    // pieces come from stock().
    add("Tecno Spark 10 Smartphone", kElectronics, 1650.00, 1380.00, "piece")
        .by("Tecno")
        .vat()
        .serial(12)
        .stock(8);
    add("Samsung Galaxy A14", kElectronics, 1990.00, 1700.00, "piece")
        .by("Samsung")
        .vat()
        .serial(12)
        .stock(6);
    add("itel it2163 Feature Phone", kElectronics, 180.00, 140.00, "piece")
        .by("itel")
        .vat()
        .serial(6)
        .stock(15);
    add("Oraimo FreePods 4 Earbuds", kElectronics, 320.00, 250.00, "piece")
        .by("Oraimo")
        .vat()
        .serial(6)
        .stock(12);
    add("Oraimo Power Bank 20000mAh", kElectronics, 260.00, 200.00, "piece").by("Oraimo").vat().stock(20);
    add("USB-C Fast Charger 20W", kElectronics, 85.00, 60.00, "piece").vat().stock(35);
    // Four sizes in two colours make eight variants, the four Navy ones first. The surcharge of 10
    // lands on XL in both colours; it has to follow sizes(), because it changes variants that
    // already exist.
    add("Men's Polo Shirt", kClothing, 120.00, 80.00, "piece")
        .vat()
        .sizes({"S", "M", "L", "XL"}, {"Navy", "White"})
        .surcharge("XL", 10)
        .stock(6);
    // No colours are given, so the default list with one empty colour applies and three variants
    // result, one per size.
    add("Ladies' Ankara Print Dress", kClothing, 250.00, 170.00, "piece")
        .vat()
        .sizes({"S", "M", "L"})
        .stock(5);
    // Shoe sizes are text like the others, so the surcharge must name "44" exactly as the size
    // list does.
    add("Canvas Sneakers", kClothing, 180.00, 120.00, "pair")
        .vat()
        .sizes({"41", "42", "43", "44"}, {"Black"})
        .surcharge("44", 15)
        .stock(4);
    // The parts are given by product name and quantity, so each name must be spelt exactly as in
    // its own entry above. Bought singly they come to 48 + 62 + 38 + 18 + 2 * 20 = 206, against
    // 160 for the hamper.
    add("Breakfast Hamper", kGroceries, 160.00, 0, "piece")
        .package({{"Milo Chocolate Drink 400g", 1},
                  {"Peak Full Cream Milk Powder 400g", 1},
                  {"Lipton Yellow Label Tea 100 Bags", 1},
                  {"Blue Band Margarine 250g", 1},
                  {"Butter Bread Loaf", 2}});
    // A null unit is allowed here, since the constructor turns it into an empty string.
    add("Home Delivery Accra", kServices, 25.00, 0, nullptr).service();
    return v;
}

} // namespace tandivo::standin
