/*
 * Spreads objects over a fixed array of lists by hash value, so a lookup searches a single list.
 * This relies on equal objects having equal hash values. The table keeps its own total count
 * beside those of the lists, so elements should be added and removed through the table. The
 * iterator chains the list iterators of the nonempty buckets.
 */
#include "lib/HashTable.h"

#include <cassert>

HashTable::HashTable(int size) : size(size), buckets(nullptr) {
    assert(size > 0);
    buckets = new OXRList*[size]();
}

HashTable::~HashTable() {
    flush();
    delete[] buckets;
}

int HashTable::bucketOf(int hash) const {
    // Hash values may be negative (high bytes in strings, negative numbers).
    int b = hash % size;
    // The remainder takes the sign of the hash: -5 with 111 buckets gives -5, which becomes bucket
    // 106.
    return b < 0 ? b + size : b;
}

void HashTable::add(Object* o) {
    if (!o) return;
    int b = bucketOf(o->hashValue());
    if (!buckets[b]) buckets[b] = new OXRList(LIST_OWNS_ELEMENTS);
    buckets[b]->add(o);
    count++;
}

Object* HashTable::find(const Object* key, int remove) {
    if (!key) return nullptr;
    OXRList* l = buckets[bucketOf(key->hashValue())];
    if (!l) return nullptr;
    Object* o = l->find(key, remove);
    if (o && remove) count--;
    return o;
}

void HashTable::flush() {
    for (int i = 0; i < size; i++) {
        // The lists own their elements, so deleting a list deletes them too; add makes a new list
        // when needed.
        delete buckets[i];
        buckets[i] = nullptr;
    }
    count = 0;
}

ContainerIterator* HashTable::initIterator() const { return new HashTableIterator(*this); }

HashTableIterator::HashTableIterator(const HashTable& table)
    : remaining(table.getSize()), position(0), current(nullptr), table(&table) {
    preIterate();
}

HashTableIterator::~HashTableIterator() { delete current; }

// Position plus remaining stays equal to the table size. When no bucket is left, the used-up list
// iterator stays in place and reports the end.
void HashTableIterator::preIterate() {
    if (current && static_cast<int>(*current)) return;
    while (remaining > 0) {
        OXRList* l = table->getBucket(position++);
        remaining--;
        if (l && l->getCount() > 0) {
            delete current;
            current = l->initIterator();
            return;
        }
    }
}

HashTableIterator::operator int() { return current && static_cast<int>(*current); }

HashTableIterator::operator Object*() { return current ? static_cast<Object*>(*current) : nullptr; }

Object* HashTableIterator::operator++(int) {
    if (!current || !static_cast<int>(*current)) return nullptr;
    Object* o = (*current)++;
    // Advancing now keeps the int conversion true while a later bucket still holds elements.
    preIterate();
    return o;
}
