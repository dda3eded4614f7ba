#ifndef TAVO_LIB_HASHTABLE_H
#define TAVO_LIB_HASHTABLE_H

#include "lib/Container.h"
#include "lib/OXRList.h"

// Table of Object* with a fixed number of buckets, each an owning OXRList
// made on first use. The table owns every element; elements are placed by
// hashValue() and found with the container match rule. Not copyable.
class HashTable : public Container {
public:
    explicit HashTable(int size = 111);
    HashTable(const HashTable&) = delete;
    HashTable& operator=(const HashTable&) = delete;
    ~HashTable() override;

    int isA() const override { return ISA_HASH_TABLE; }
    // Appends o to its bucket; equal elements are not merged. NULL is ignored.
    void add(Object* o) override;
    // Looks in the key's bucket only.
    Object* find(const Object* key, int remove) override;
    ContainerIterator* initIterator() const override;

    // Deletes every element.
    void flush();
    int getSize() const { return size; }
    OXRList* getBucket(int i) const { return i >= 0 && i < size ? buckets[i] : nullptr; }
    // The bucket of a hash value, in range for any value.
    int bucketOf(int hash) const;

private:
    int size;
    OXRList** buckets;
};

// Elements bucket by bucket, in insertion order within a bucket.
class HashTableIterator : public ContainerIterator {
public:
    explicit HashTableIterator(const HashTable& table);
    ~HashTableIterator() override;
    HashTableIterator(const HashTableIterator&) = delete;
    HashTableIterator& operator=(const HashTableIterator&) = delete;
    operator int() override;
    operator Object*() override;
    Object* operator++(int) override;

private:
    // Moves to the next bucket with elements when the current one is used up.
    void preIterate();

    int remaining; // buckets not yet visited
    int position; // next bucket index to look at
    ContainerIterator* current;
    const HashTable* table;
};

#endif
